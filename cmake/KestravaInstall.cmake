# Installation as a desktop application (GNUInstallDirs): the program into bin/, its windows'
# module into lib/kestrava/, its data
# files into share/kestrava/ (where an installed copy seeds the per-user folder from), the menu
# entry, the icons, the AppStream metainfo, the manual page and the notices into their places.
# `make install PREFIX=…` and `make deb` use these rules.

set(kestrava_generated ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS kestrava RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The windows' module, in a folder of the program's own where the program looks for it; no other
# program links it, so it has no SONAME and is not executable.
install(TARGETS kestrava_windows LIBRARY DESTINATION ${KESTRAVA_MODULE_DIR}
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# Every data file the program reads at run time; the world map picture is built into the program.
install(DIRECTORY ${KESTRAVA_DATA_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kestrava
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
    REGEX "${KESTRAVA_DATA_BUILD_ONLY}" EXCLUDE)

install(FILES ${KESTRAVA_PACKAGING_DIR}/${KESTRAVA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KESTRAVA_PACKAGING_DIR}/${KESTRAVA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${KESTRAVA_PACKAGING_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The manual page carries the version and the data folder. The build folder's copy (checked by the
# tests) names the configured prefix; the installed one is made again while installing, with the
# prefix that installation really uses (`make install PREFIX=…`, /usr in the package). Manual pages
# and the changelog are installed compressed, without a time stamp in the gzip header so the same
# sources give the same package.
configure_file(${KESTRAVA_PACKAGING_DIR}/kestrava.1.in ${kestrava_generated}/kestrava.1 @ONLY)
find_program(KESTRAVA_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${kestrava_generated}/changelog.gz
    COMMAND ${KESTRAVA_GZIP} -9 -n -c ${KESTRAVA_PACKAGING_DIR}/changelog > ${kestrava_generated}/changelog.gz
    DEPENDS ${KESTRAVA_PACKAGING_DIR}/changelog)
add_custom_target(kestrava_install_files ALL DEPENDS ${kestrava_generated}/changelog.gz)
add_dependencies(kestrava kestrava_install_files)

install(CODE "
    # CPack installs below its staging folder; the package's files land in CPACK_PACKAGING_INSTALL_PREFIX.
    set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
    if(CPACK_PACKAGING_INSTALL_PREFIX)
        set(prefix \"\${CPACK_PACKAGING_INSTALL_PREFIX}\")
    endif()
    set(PROJECT_VERSION \"${PROJECT_VERSION}\")
    set(CMAKE_INSTALL_FULL_DATADIR \"\${prefix}/${CMAKE_INSTALL_DATADIR}\")
    message(STATUS \"Manual page for \${CMAKE_INSTALL_FULL_DATADIR} (CMAKE_INSTALL_PREFIX=\${CMAKE_INSTALL_PREFIX} DESTDIR=\$ENV{DESTDIR})\")
    configure_file(\"${KESTRAVA_PACKAGING_DIR}/kestrava.1.in\" \"${kestrava_generated}/installed/kestrava.1\" @ONLY)
    execute_process(COMMAND \"${KESTRAVA_GZIP}\" -9 -n -f \"${kestrava_generated}/installed/kestrava.1\"
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR \"Could not compress the manual page\")
    endif()
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man1\" TYPE FILE
        FILES \"${kestrava_generated}/installed/kestrava.1.gz\")
")
install(FILES ${KESTRAVA_PACKAGING_DIR}/copyright ${kestrava_generated}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kestrava)

# `make uninstall` (or `cmake --build <build> --target uninstall`): removes what the last install
# from this build folder put in place, after its install_manifest.txt.
add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
        -P ${CMAKE_SOURCE_DIR}/cmake/KestravaUninstall.cmake
    COMMENT "Removing the installed files")
