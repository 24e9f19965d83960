# `cmake --install` lays the game out as a Linux game is laid out under its prefix:
#   bin/skyclash                                  the game
#   share/skyclash/                               its data, generated sounds and portraits included
#   share/applications/skyclash.desktop           the menu entry
#   share/icons/hicolor/256x256/apps/skyclash.png the icon (drawn by tools/icon at build time)
#   share/metainfo/io.github.skyclash.Skyclash.metainfo.xml
#   share/man/man6/skyclash.6                     the manual page
#   share/doc/skyclash/                           README, LICENSE, the player's docs
# The installed binary finds share/skyclash next to itself, so the prefix can move.
include(GNUInstallDirs)

install(TARGETS skyclash RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The game data. Baked files (sounds, portraits) are written by the `assets` target; wherever the
# build keeps them (SKYCLASH_GENERATED_DATA_DIR, when the bakers write into the build tree), they
# land in the same installed data folder.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/skyclash)
if(DEFINED SKYCLASH_GENERATED_DATA_DIR)
  install(DIRECTORY ${SKYCLASH_GENERATED_DATA_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/skyclash
          OPTIONAL)
endif()

install(FILES ${CMAKE_SOURCE_DIR}/dist/skyclash.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/generated/skyclash.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${CMAKE_SOURCE_DIR}/dist/io.github.skyclash.Skyclash.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/dist/skyclash.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/docs/controls.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
