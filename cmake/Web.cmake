# The browser build (Emscripten; ./web.sh drives it): the game compiled to WebAssembly against the
# libraries scripts/web-libs.sh built, and the static site written into SKYCLASH_WEB_SITE:
# index.html, skyclash.js, skyclash.wasm, skyclash.data (the data folder with Ogg sounds,
# recompressed images and cut fonts), the app manifest and icons, the offline worker sw.js, and a
# .br and .gz copy beside each file.

set(SKYCLASH_WEB_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "Folder the static site is written to")
find_package(Python3 REQUIRED COMPONENTS Interpreter)

find_package(SDL2 REQUIRED CONFIG)
find_package(Freetype REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(PNG REQUIRED)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(nlohmann_json 3.10 REQUIRED CONFIG)
find_package(fmt REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)

# Same folders as the desktop build; the browser backend in place of the window, headless and curl
# ones (their shared pieces stay: the SDL renderer, the window's input and mixer code).
file(STRINGS ${CMAKE_SOURCE_DIR}/tools/layers.txt WEB_LAYERS REGEX "^[a-z]")
set(WEB_SOURCES)
foreach(layer IN LISTS WEB_LAYERS)
  file(GLOB_RECURSE layer_sources CONFIGURE_DEPENDS ${layer}/*.cpp)
  list(APPEND WEB_SOURCES ${layer_sources})
endforeach()
list(FILTER WEB_SOURCES EXCLUDE REGEX ".*/backends/(headless|curl|speechd)/.*")
list(FILTER WEB_SOURCES EXCLUDE REGEX ".*/backends/sdl/(SdlBackend|XdgOpen)\\.cpp$")
list(FILTER WEB_SOURCES EXCLUDE REGEX ".*/backends/render/Offscreen\\.cpp$")

# Optimised for size: a smaller download, and clang 14's coroutine splitting crashes on some of
# the game's routines at -O2 and -O3 when targeting WebAssembly.
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG")

# The game's data is mounted at /data in the page's file system.
add_executable(skyclash ${WEB_SOURCES})
target_include_directories(skyclash PRIVATE ${CMAKE_SOURCE_DIR})
# The browser has no window icon file and reads its data from the packed /data.
target_compile_definitions(skyclash PRIVATE SKYCLASH_DEFAULT_DATA_DIR="/data" SKYCLASH_VERSION="${PROJECT_VERSION}"
  SKYCLASH_BUILD_ICON="")
# Enumerations are read and written by their names only (as in the desktop build).
target_compile_definitions(skyclash PRIVATE JSON_DISABLE_ENUM_SERIALIZATION=1)
# The install layout has no meaning in a page; the program still names it.
target_compile_definitions(skyclash PRIVATE SKYCLASH_INSTALLED_DATA="" SKYCLASH_INSTALLED_ICON="")
# Emscripten 3.1.6's clang warns about its own experimental coroutine header.
target_compile_options(skyclash PRIVATE -Wno-deprecated-experimental-coroutine -Wno-unknown-warning-option)

set(SDL_STATIC_TARGETS)
foreach(t SDL2::SDL2-static SDL2_ttf::SDL2_ttf-static SDL2_image::SDL2_image-static SDL2_mixer::SDL2_mixer-static)
  if(TARGET ${t})
    list(APPEND SDL_STATIC_TARGETS ${t})
  else()
    string(REPLACE "-static" "" shared ${t})
    list(APPEND SDL_STATIC_TARGETS ${shared})
  endif()
endforeach()
target_link_libraries(skyclash PRIVATE ${SDL_STATIC_TARGETS} Freetype::Freetype PNG::PNG
  nlohmann_json::nlohmann_json fmt::fmt box2d::box2d)

set(WEB_STAGE ${CMAKE_BINARY_DIR}/web-data)
set(WEB_FONTS /usr/share/fonts/truetype/dejavu)
# The renderer's fonts cut to the characters the game can show (tools/web_fonts.py), kept where
# they are on a Debian desktop.
set(WEB_FONT_STAGE ${CMAKE_BINARY_DIR}/web-fonts)
target_link_options(skyclash PRIVATE
  -Os -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  # SDL2's Web Audio code calls library helpers (one resumes the audio on a touch); named in a file
  # since CMake and Ninja each mangle the dollar signs of their names.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/backends/web/library_funcs.json"
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','callMain']"
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=1
  "SHELL:--preload-file ${WEB_STAGE}@/data"
  # The renderer's fonts, where they are on a Debian desktop.
  "SHELL:--preload-file ${WEB_FONT_STAGE}/DejaVuSans.ttf@${WEB_FONTS}/DejaVuSans.ttf"
  "SHELL:--preload-file ${WEB_FONT_STAGE}/DejaVuSans-Bold.ttf@${WEB_FONTS}/DejaVuSans-Bold.ttf")
set_target_properties(skyclash PROPERTIES SUFFIX ".js")

# The data for the download: every file of data/ (and of the build's generated folder, when the
# build writes one), with sounds as Ogg Vorbis and images recompressed.
set(WEB_GENERATED "" CACHE PATH "Folder of generated assets to add to the data (empty = none)")
# The code folders whose texts the fonts must draw (a "…" in a screen's code, say).
set(WEB_SCANNED)
foreach(layer IN LISTS WEB_LAYERS)
  list(APPEND WEB_SCANNED --scan ${CMAKE_SOURCE_DIR}/${layer})
endforeach()
add_custom_target(web_data
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/web_data.py --out ${WEB_STAGE}
          ${CMAKE_SOURCE_DIR}/data ${WEB_GENERATED}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/web_fonts.py --out ${WEB_FONT_STAGE}
          --scan ${CMAKE_SOURCE_DIR}/data ${WEB_SCANNED}
          ${WEB_FONTS}/DejaVuSans.ttf ${WEB_FONTS}/DejaVuSans-Bold.ttf
  COMMENT "Preparing the data folder and the fonts for the browser"
  VERBATIM)
add_dependencies(skyclash web_data)
# The data pack is made when the game links: link again when the data or the fonts changed (the
# tools rewrite them only then). Present from the start, so Ninja knows them before they are made.
set(WEB_PACKED ${CMAKE_BINARY_DIR}/web-data.stamp ${WEB_FONT_STAGE}/DejaVuSans.ttf
    ${WEB_FONT_STAGE}/DejaVuSans-Bold.ttf)
file(MAKE_DIRECTORY ${WEB_FONT_STAGE})
foreach(f IN LISTS WEB_PACKED)
  if(NOT EXISTS ${f})
    file(TOUCH ${f})
  endif()
endforeach()
set_property(TARGET skyclash APPEND PROPERTY LINK_DEPENDS ${WEB_PACKED})

# The site: the page, the game, the app manifest with its icons (drawn by tools/icon, found in
# WEB_ICONS), then the offline worker and the compressed copies (tools/web_site.py).
set(WEB_ICONS "" CACHE PATH "Folder holding icon-192.png and icon-512.png")
set(WEB_ICON_FILES)
if(WEB_ICONS)
  set(WEB_ICON_FILES ${WEB_ICONS}/icon-192.png ${WEB_ICONS}/icon-512.png)
endif()
add_custom_target(web_site ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SKYCLASH_WEB_SITE}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/backends/web/index.html
          ${CMAKE_SOURCE_DIR}/backends/web/manifest.webmanifest ${WEB_ICON_FILES}
          $<TARGET_FILE_DIR:skyclash>/skyclash.js $<TARGET_FILE_DIR:skyclash>/skyclash.wasm
          $<TARGET_FILE_DIR:skyclash>/skyclash.data ${SKYCLASH_WEB_SITE}/
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/web_site.py --site ${SKYCLASH_WEB_SITE}
          --worker ${CMAKE_SOURCE_DIR}/backends/web/sw.js
  DEPENDS skyclash ${CMAKE_SOURCE_DIR}/backends/web/index.html ${CMAKE_SOURCE_DIR}/backends/web/sw.js
          ${CMAKE_SOURCE_DIR}/backends/web/manifest.webmanifest
  COMMENT "Writing the site into ${SKYCLASH_WEB_SITE}"
  VERBATIM)
