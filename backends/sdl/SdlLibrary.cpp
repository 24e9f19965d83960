#include "backends/sdl/SdlLibrary.h"

#include <SDL.h>

#include <cstring>

namespace sky {

std::optional<std::string> OpenSdlLibrary(const char* file,
                                          std::initializer_list<std::pair<const char*, void*>> functions) {
    void* lib = SDL_LoadObject(file);
    if (!lib) return std::string(SDL_GetError());
    for (const auto& [name, slot] : functions) {
        void* fn = SDL_LoadFunction(lib, name);
        if (!fn) return std::string(SDL_GetError());
        // A function pointer has the size of a data pointer on every platform SDL loads from.
        static_assert(sizeof(void (*)()) == sizeof(void*));
        std::memcpy(slot, &fn, sizeof fn);
    }
    return std::nullopt;
}

} // namespace sky
