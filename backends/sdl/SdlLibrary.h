// Libraries of SDL's family opened by name when first needed instead of linked, so a run that never
// uses one never maps it and the libraries it pulls in (SDL_ttf with FreeType and HarfBuzz, SDL_mixer
// with its codecs). A library opened here stays open for the life of the process.
#pragma once
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

namespace sky {

// Opens `file` (its soname, "libSDL2_ttf-2.0.so.0") and stores each named function into its slot
// (the address of a function pointer). Nothing when all is there; otherwise why not (the library
// or a function is missing), and the slots are not to be used.
std::optional<std::string> OpenSdlLibrary(const char* file,
                                          std::initializer_list<std::pair<const char*, void*>> functions);

} // namespace sky

// The slot pair of one function for OpenSdlLibrary, from a struct of pointers named as the
// functions: `{SKY_SDL_SLOT(api, TTF_Init), ...}`.
#define SKY_SDL_SLOT(api, name) std::pair<const char*, void*>(#name, &(api).name)
