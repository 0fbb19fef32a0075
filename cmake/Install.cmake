# cmake --install and the package: the programs, their manual pages, the licence, the icon at 32 x 32 (the
# program's own icon) and 256 x 256, the desktop entry and the AppStream metadata.
#
# The icons are drawn from resources/ba-console-icon.bmp, its grey background made transparent:
#   convert resources/ba-console-icon.bmp -alpha set -fill none -draw 'color 0,0 floodfill' \
#       resources/ba-console.xpm
#   convert resources/ba-console.xpm -filter point -resize 256x256 resources/ba-console-256.png
include(GNUInstallDirs)

install(TARGETS ba-console ba-sim ba-journal RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages are installed compressed, as man reads them and Debian wants them; -n keeps the
# name and time out of the file, so a build gives the same bytes every time.
set(ba_man_pages)
foreach(page ba-console ba-sim ba-journal)
    set(compressed ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
    add_custom_command(OUTPUT ${compressed}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
        COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/docs/man/${page}.1 > ${compressed}
        DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/${page}.1
        VERBATIM)
    list(APPEND ba_man_pages ${compressed})
endforeach()
add_custom_target(ba_man_pages ALL DEPENDS ${ba_man_pages})
install(FILES ${ba_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES resources/ba-console.xpm DESTINATION ${icons}/32x32/apps)
install(FILES resources/ba-console-256.png DESTINATION ${icons}/256x256/apps
        RENAME ba-console.png)
install(FILES resources/ba-console.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/ba-console.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME io.github.ba_console.ba_console.metainfo.xml)
# The licence in Debian's machine-readable form, where a Debian system looks for it.
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
