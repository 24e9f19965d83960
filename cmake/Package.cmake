# The Debian package, made by CPack from the same install rules as `cmake --install`, so the
# package and a hand install can never lay the game out differently:
#   cmake -S . -B build/deb -G Ninja -DSKYCLASH_PACKAGE=ON && cmake --build build/deb
#   (cd build/deb && cpack -G DEB)     # -> build/deb/skyclash_<version>_<arch>.deb
# SKYCLASH_PACKAGE=ON picks the Debian games layout (/usr/games, /usr/share/games/skyclash), a
# Release build without tests, hardening flags and no build-tree path in the binary.
#
# The libraries the game opens by name on first use (SDL_ttf, SDL_mixer, libcurl) and the font
# it asks fontconfig for are not seen by dpkg-shlibdeps, so they are listed here by package.

set(CPACK_PACKAGE_NAME skyclash)
set(CPACK_PACKAGE_VENDOR "The Skyclash developers")
set(CPACK_PACKAGE_CONTACT "The Skyclash developers <skyclash@users.noreply.github.com>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-on-one fighting game in the sky")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/skyclash/skyclash")
set(CPACK_PACKAGE_INSTALL_DIRECTORY skyclash)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build/;/\\\\.git/")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
# The long description under the summary; CPack indents its lines for the control file.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Two fighters fly freely inside a stage and trade combos, teleport dashes,
counters, energy blasts and charged beams; they gather energy and transform
mid-fight. Arcade, versus, survival and training modes, daily missions and
a prize wheel. Plays with the keyboard, a gamepad, or the mouse and touch
on the on-screen controls.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opened by name at run time (see platform/SdlLibrary.h and platform/curl/): text, sound and the
# gift-code requests; fontconfig finds the DejaVu fonts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-ttf-2.0-0 (>= 2.0.18), libsdl2-mixer-2.0-0 (>= 2.6.0), libcurl4 (>= 7.16.2), fonts-dejavu-core")
# Opening an address (the store, the privacy page) goes through xdg-open; narration speaks through
# speech-dispatcher (opened at run time, the game runs silent without it).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, speech-dispatcher, libspeechd2")

include(CPack)
