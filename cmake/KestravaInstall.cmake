# Installation as a desktop application (GNUInstallDirs): the program into bin/, its data
# files into share/kestrava/ (where an installed copy seeds the per-user folder from), the menu
# entry, the icons, the AppStream metainfo, the manual page and the notices into their places.
# `make install PREFIX=…` and `make deb` use these rules.

set(kestrava_generated ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS kestrava RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Every data file the program reads at run time; the world map picture is built into the program.
install(DIRECTORY ${KESTRAVA_DATA_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kestrava
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
    REGEX "${KESTRAVA_DATA_BUILD_ONLY}" EXCLUDE)

install(FILES ${KESTRAVA_PACKAGING_DIR}/${KESTRAVA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KESTRAVA_PACKAGING_DIR}/${KESTRAVA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${KESTRAVA_PACKAGING_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The manual page carries the version and the data folder of this installation; manual pages
# and the changelog are installed compressed, without a time stamp in the gzip header so the
# same sources give the same package.
configure_file(${KESTRAVA_PACKAGING_DIR}/kestrava.1.in ${kestrava_generated}/kestrava.1 @ONLY)
find_program(KESTRAVA_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${kestrava_generated}/kestrava.1.gz
    COMMAND ${KESTRAVA_GZIP} -9 -n -c ${kestrava_generated}/kestrava.1 > ${kestrava_generated}/kestrava.1.gz
    DEPENDS ${kestrava_generated}/kestrava.1)
add_custom_command(OUTPUT ${kestrava_generated}/changelog.gz
    COMMAND ${KESTRAVA_GZIP} -9 -n -c ${KESTRAVA_PACKAGING_DIR}/changelog > ${kestrava_generated}/changelog.gz
    DEPENDS ${KESTRAVA_PACKAGING_DIR}/changelog)
add_custom_target(kestrava_install_files ALL
    DEPENDS ${kestrava_generated}/kestrava.1.gz ${kestrava_generated}/changelog.gz)
add_dependencies(kestrava kestrava_install_files)

install(FILES ${kestrava_generated}/kestrava.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${KESTRAVA_PACKAGING_DIR}/copyright ${kestrava_generated}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kestrava)
