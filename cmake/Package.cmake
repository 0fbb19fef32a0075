# `cpack -G DEB` in the build folder: a Debian package of what cmake --install puts in place,
# under /usr, with stripped programs. The libraries it needs come from dpkg-shlibdeps; Qt's xcb
# platform plugin and the font the window is laid out in are named here, since no program
# links them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ba-console)
set(CPACK_PACKAGE_CONTACT "ba-console maintainers <ba-console@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "operator console for a bill acceptor on a serial line")
set(CPACK_PACKAGE_DESCRIPTION
    "ba-console speaks a bill acceptor's one-byte protocol on a serial port, logs every code, "
    "decides bills held in escrow by bill-type switches and shows the count, the bill in escrow "
    "and the credit total. ba-sim, a simulated acceptor on a pseudo-terminal, comes with it, "
    "and ba-journal, which reads the console's journal: its sessions, credits and log as CSV "
    "and text.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2")

include(CPack)
