# kestrava_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One Qt Test executable registered with CTest, run headless; a per-test and a
# per-function timeout make a forgotten modal dialog fail fast instead of hanging.
function(kestrava_add_test name)
    cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
    target_compile_definitions(${name} PRIVATE
        KESTRAVA_FIXTURES_DIR="${KESTRAVA_FIXTURES_DIR}"
        KESTRAVA_DATA_DIR="${KESTRAVA_DATA_DIR}"
        KESTRAVA_PROGRAM_DIR="${KESTRAVA_PROGRAM_DIR}")
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=20000"
        TIMEOUT ${T_TIMEOUT})
endfunction()
