# `cmake --install` lays the game out as a Linux game is laid out under its prefix:
#   bin/skyclash                                   the game (games/ in the Debian layout)
#   share/skyclash/                                its data, generated sounds and portraits included
#                                                  (share/games/skyclash/ in the Debian layout)
#   share/applications/io.github.skyclash.Skyclash.desktop            the menu entry
#   share/icons/hicolor/<size>/apps/io.github.skyclash.Skyclash.png  icons, 16 to 512 px,
#   share/icons/hicolor/scalable/apps/io.github.skyclash.Skyclash.svg and the drawing they come from
#   share/metainfo/io.github.skyclash.Skyclash.metainfo.xml          AppStream
#   share/man/man6/skyclash.6                      the manual page (compressed in the package)
#   share/doc/skyclash/                            README, LICENSE, copyright, the player's docs
# The game's data folder moves with CMAKE_INSTALL_DATADIR (the Debian layout sets it to
# share/games); the menu entry, icons, metainfo and manual page stay where desktops and man look,
# whatever it is. The installed binary finds its data by the path from its own folder to the data
# folder, so the prefix can move.
# `cmake --build BUILD --target uninstall` removes what the last install put in place.
include(GNUInstallDirs)

set(SKYCLASH_APP_ID io.github.skyclash.Skyclash)
set(SKYCLASH_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(SKYCLASH_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/skyclash)

install(TARGETS skyclash RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The game data. Baked files (sounds, portraits) are written by the `assets` target; wherever the
# build keeps them (SKYCLASH_GENERATED_DATA_DIR, when the bakers write into the build tree), they
# land in the same installed data folder. The icon PNGs drawn there for the window stay out of it.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${SKYCLASH_INSTALL_DATADIR})
if(DEFINED SKYCLASH_GENERATED_DATA_DIR)
  install(DIRECTORY ${SKYCLASH_GENERATED_DATA_DIR}/ DESTINATION ${SKYCLASH_INSTALL_DATADIR} OPTIONAL
          PATTERN "skyclash.png" EXCLUDE)
endif()

install(FILES ${CMAKE_SOURCE_DIR}/dist/${SKYCLASH_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
foreach(size IN LISTS SKYCLASH_ICON_SIZES)
  install(FILES ${CMAKE_BINARY_DIR}/dist/icons/${size}/${SKYCLASH_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/dist/skyclash.svg DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps
        RENAME ${SKYCLASH_APP_ID}.svg)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${SKYCLASH_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/controls.md ${CMAKE_SOURCE_DIR}/dist/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(NOT SKYCLASH_PACKAGE)
  # The package's copyright file carries the licence text already.
  install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
if(SKYCLASH_PACKAGE)
  # Debian wants manual pages and changelogs compressed, reproducibly (no name or time inside).
  foreach(pair "skyclash.6;skyclash.6.gz" "changelog;changelog.Debian.gz")
    list(GET pair 0 in)
    list(GET pair 1 out)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/dist/${out}
      COMMAND sh -c "gzip -9n -c \"$0\" >\"$1\"" ${CMAKE_SOURCE_DIR}/dist/${in} ${CMAKE_BINARY_DIR}/dist/${out}
      DEPENDS ${CMAKE_SOURCE_DIR}/dist/${in}
      VERBATIM)
    list(APPEND _skyclash_gz ${CMAKE_BINARY_DIR}/dist/${out})
  endforeach()
  add_custom_target(compressed_docs ALL DEPENDS ${_skyclash_gz})
  install(FILES ${CMAKE_BINARY_DIR}/dist/skyclash.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES ${CMAKE_BINARY_DIR}/dist/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
  install(FILES ${CMAKE_SOURCE_DIR}/dist/skyclash.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          "-DOWN_DIRS=${SKYCLASH_INSTALL_DATADIR};${CMAKE_INSTALL_DOCDIR}"
          -P ${CMAKE_SOURCE_DIR}/cmake/Uninstall.cmake
  COMMENT "Removing the files the last install put in place"
  VERBATIM)

if(SKYCLASH_PACKAGE)
  include(cmake/Package.cmake)
endif()

if(SKYCLASH_TESTS)
  # The install tree's file list, the installed game starting from its prefix, then uninstall.
  add_test(NAME install_tree
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DPREFIX=${CMAKE_BINARY_DIR}/install-check
                   -DAPP_ID=${SKYCLASH_APP_ID} "-DOWN_DIRS=${SKYCLASH_INSTALL_DATADIR};${CMAKE_INSTALL_DOCDIR}"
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
