# Installs the build into a fresh prefix and checks the tree a player's system expects, then that
# the installed game starts from there with a fresh home (headless, a few frames) and knows its
# version. Run by CTest: cmake -DBUILD_DIR=... -DPREFIX=... -P CheckInstall.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
set(expected
  bin/skyclash
  share/applications/skyclash.desktop
  share/icons/hicolor/256x256/apps/skyclash.png
  share/metainfo/io.github.skyclash.Skyclash.metainfo.xml
  share/man/man6/skyclash.6
  share/doc/skyclash/LICENSE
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
file(REMOVE_RECURSE ${PREFIX})
