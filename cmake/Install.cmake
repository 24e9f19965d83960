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

if(SKYCLASH_TESTS)
  # The install tree's file list, and the installed game starting from its prefix.
  add_test(NAME install_tree
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DPREFIX=${CMAKE_BINARY_DIR}/install-check
                   -P ${CMAKE_SOURCE_DIR}/cmake/CheckInstall.cmake)
  # Without a display the window build says so on one line and exits 1 instead of hanging.
  add_test(NAME no_display_exit
           COMMAND sh -c "out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \"$0\" --frames 30 --home \"$1\" 2>&1); \
                          rc=$?; echo \"$out\"; [ $rc -eq 1 ] && [ \"$(echo \"$out\" | wc -l)\" -eq 1 ] && \
                          echo \"$out\" | grep -q '^cannot open a window: .*; use --headless for automation$'"
                   $<TARGET_FILE:skyclash> ${CMAKE_BINARY_DIR}/no-display-home)
  # A real window on a virtual X server (skipped without Xvfb) runs and exits 0; in a sanitizer
  # build that includes the leak check at exit, with only the suppressions of scripts/lsan.supp.
  add_test(NAME window_run_exit COMMAND ${CMAKE_SOURCE_DIR}/scripts/window-run-check.sh $<TARGET_FILE:skyclash> 60)
  set_tests_properties(window_run_exit PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300
                       ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/scripts/lsan.supp")
endif()
