# kestrava_add_test(<name> SOURCES <files...> LIBS <targets...> [TIMEOUT s] [FUNCTION_TIMEOUT ms] [SCREEN WxH])
# One Qt Test executable registered with CTest, run headless; a per-test and a
# per-function timeout make a forgotten modal dialog fail fast instead of hanging.
# The headless screen is a desktop's 1920 x 1080 unless SCREEN names another of
# tests/support/screens (the size of the screen limits the size of every window).
function(kestrava_add_test name)
    cmake_parse_arguments(T "" "TIMEOUT;FUNCTION_TIMEOUT;SCREEN" "SOURCES;LIBS" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    # A test function waits this long at most; tests that start the program itself take longer.
    if(NOT T_FUNCTION_TIMEOUT)
        set(T_FUNCTION_TIMEOUT 20000)
    endif()
    if(NOT T_SCREEN)
        set(T_SCREEN 1920x1080)
    endif()
    set(screen ${CMAKE_SOURCE_DIR}/tests/support/screens/${T_SCREEN}.json)
    if(NOT EXISTS ${screen})
        message(FATAL_ERROR "kestrava_add_test(${name}): no screen ${T_SCREEN} in tests/support/screens")
    endif()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
    target_compile_definitions(${name} PRIVATE
        KESTRAVA_FIXTURES_DIR="${KESTRAVA_FIXTURES_DIR}"
        KESTRAVA_DATA_DIR="${KESTRAVA_DATA_DIR}"
        KESTRAVA_PROGRAM_DIR="${KESTRAVA_PROGRAM_DIR}"
        KESTRAVA_WINDOWS_MODULE="$<TARGET_FILE_NAME:kestrava_windows>")
    add_test(NAME ${name} COMMAND ${name})
    # A runtime folder of the test's own (private, as the desktop makes it): a program a test starts
    # hands its start to no program of another test or of the user running the tests.
    set(runtime ${CMAKE_BINARY_DIR}/runtime/${name})
    file(MAKE_DIRECTORY ${runtime})
    file(CHMOD ${runtime} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${screen};QTEST_FUNCTION_TIMEOUT=${T_FUNCTION_TIMEOUT};XDG_RUNTIME_DIR=${runtime}"
        TIMEOUT ${T_TIMEOUT})
endfunction()
