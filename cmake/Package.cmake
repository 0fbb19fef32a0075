# `cpack -G DEB` in the build folder: a Debian package of what cmake --install puts in place,
# under /usr, with stripped programs. The libraries it needs come from dpkg-shlibdeps; Qt's xcb
# platform plugin and the font the window is laid out in are named here, since no program
# links them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ba-console)
# Whoever builds a package for others puts their own name and address here.
set(BA_PACKAGE_MAINTAINER "ba-console developers <ba-console@users.noreply.github.com>"
    CACHE STRING "The package's maintainer: a name and an address")
set(CPACK_PACKAGE_CONTACT "${BA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "operator console for a bill acceptor on a serial line")
# The long description in lines of at most 80 characters, as dpkg shows it.
set(CPACK_PACKAGE_DESCRIPTION
    "ba-console speaks a bill acceptor's one-byte protocol on a serial port, logs"
    "every code, decides bills held in escrow by bill-type switches and shows the"
    "count, the bill in escrow and the credit total. ba-sim, a simulated acceptor"
    "on a pseudo-terminal, comes with it, and ba-journal, which reads the"
    "console's journal: its sessions, credits and log as CSV and text.")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The first Debian revision of the upstream version, with a Debian changelog of its own.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(BA_PACKAGE_VERSION "${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
configure_file(packaging/changelog.Debian.in ${CMAKE_BINARY_DIR}/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.Debian.gz
    COMMAND gzip -9n -c ${CMAKE_BINARY_DIR}/changelog.Debian > ${CMAKE_BINARY_DIR}/changelog.Debian.gz
    DEPENDS ${CMAKE_BINARY_DIR}/changelog.Debian
    VERBATIM)
add_custom_target(ba_debian_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.Debian.gz)
install(FILES ${CMAKE_BINARY_DIR}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2")

include(CPack)
