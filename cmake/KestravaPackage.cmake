# `make deb`: a Debian package made by CPack from the install rules, with its dependencies
# computed from the binary by dpkg-shlibdeps. The package lands in <build>/package.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrava)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Kestrava developers")
set(CPACK_PACKAGE_CONTACT "The Kestrava developers <kestrava@kestrava.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "prefix finder and locator map for radio amateurs")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.kestrava.org")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows ask for "MS Sans Serif" and "Courier New"; these fonts stand in for them. In a Wayland
# session the toolkit's Wayland platform (qt6-wayland) opens the windows, and wl-copy (wl-clipboard)
# keeps a query's answer on the clipboard where the compositor offers no other way.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, qt6-wayland, wl-clipboard")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Kestrava holds two tools for radio amateurs, each in a window of its own.
.
Quorvel, the prefix finder, lists the DXCC entity, CQ zone and country of a
call-sign prefix or a whole call sign, and the prefixes of a country, from its
country database made from AD1C's cty.dat. Prefixes of your own can be added.
.
Varnhold, the locator map, shows a world map with the Maidenhead field grid,
reads out the pointer position as coordinates and locator, and gives the
great-circle distance and the beam heading from a home locator to a target.
.
A query can also be answered from the command line, without a window.")

include(CPack)
