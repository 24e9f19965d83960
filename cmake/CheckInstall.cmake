# Installs the build into a fresh prefix and checks the tree a player's system expects, then that
# the installed game starts from there with a fresh home (headless, a few frames) and knows its
# version, then that uninstalling leaves nothing of it behind. Run by CTest:
#   cmake -DBUILD_DIR=... -DPREFIX=... -DAPP_ID=... -DOWN_DIRS=... -P CheckInstall.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
set(expected
  bin/skyclash
  share/applications/${APP_ID}.desktop
  share/icons/hicolor/16x16/apps/${APP_ID}.png
  share/icons/hicolor/48x48/apps/${APP_ID}.png
  share/icons/hicolor/256x256/apps/${APP_ID}.png
  share/icons/hicolor/512x512/apps/${APP_ID}.png
  share/icons/hicolor/scalable/apps/${APP_ID}.svg
  share/metainfo/${APP_ID}.metainfo.xml
  share/man/man6/skyclash.6
  share/doc/skyclash/LICENSE
  share/doc/skyclash/copyright
  share/skyclash/DataTable/ConfigFighter.json
  share/skyclash/UI/ControlsView.json
  share/skyclash/Audio/Menu/CLICK.wav
  share/skyclash/Audio/Music/MAIN.wav
  share/skyclash/UI/MenuAvatar)
foreach(f ${expected})
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "missing from the install tree: ${f}")
  endif()
endforeach()
file(MAKE_DIRECTORY ${PREFIX}/home)
execute_process(COMMAND ${PREFIX}/bin/skyclash --version OUTPUT_VARIABLE version RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT version MATCHES "^skyclash [0-9]+\\.[0-9]+\\.[0-9]+")
  message(FATAL_ERROR "--version printed \"${version}\"")
endif()
# The source tree's data must not be what the installed game reads: hide it behind a bad
# compiled-in path by running from the prefix with a fresh home only.
execute_process(COMMAND ${PREFIX}/bin/skyclash --headless --home ${PREFIX}/home --frames 60 --dump ${PREFIX}/dump.json
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game did not run: ${err}")
endif()
# Uninstall, as the build's uninstall target does it: no file of the install may stay.
file(REMOVE_RECURSE ${PREFIX}/home ${PREFIX}/dump.json)
execute_process(COMMAND ${CMAKE_COMMAND} -DMANIFEST=${BUILD_DIR}/install_manifest.txt "-DOWN_DIRS=${OWN_DIRS}"
                        -P ${CMAKE_CURRENT_LIST_DIR}/Uninstall.cmake RESULT_VARIABLE rc OUTPUT_QUIET)
file(GLOB_RECURSE left LIST_DIRECTORIES false ${PREFIX}/*)
if(NOT rc EQUAL 0 OR left)
  message(FATAL_ERROR "uninstall left: ${left}")
endif()
if(EXISTS ${PREFIX}/share/skyclash OR EXISTS ${PREFIX}/share/doc/skyclash)
  message(FATAL_ERROR "uninstall left the game's own folders")
endif()
file(REMOVE_RECURSE ${PREFIX})
