# cmake --install and the package: the programs, their manual pages, the icon at 32 x 32 (the
# program's own icon) and 256 x 256, the desktop entry and the AppStream metadata.
#
# The icons are drawn from resources/ba-console-icon.bmp, its grey background made transparent:
#   convert resources/ba-console-icon.bmp -alpha set -fill none -draw 'color 0,0 floodfill' \
#       resources/ba-console.xpm
#   convert resources/ba-console.xpm -filter point -resize 256x256 resources/ba-console-256.png
include(GNUInstallDirs)

install(TARGETS ba-console ba-sim ba-journal RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES docs/man/ba-console.1 docs/man/ba-sim.1 docs/man/ba-journal.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES resources/ba-console.xpm DESTINATION ${icons}/32x32/apps)
install(FILES resources/ba-console-256.png DESTINATION ${icons}/256x256/apps
        RENAME ba-console.png)
install(FILES resources/ba-console.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/ba-console.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME io.github.ba_console.ba_console.metainfo.xml)
