#include "backends/sdl/SdlWindow.h"

#include <algorithm>

#include "platform/Bindings.h"
#include "platform/Display.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/UI.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKYCLASH_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SKYCLASH_LEAK_CHECKED 1
#endif
#if defined(SKYCLASH_LEAK_CHECKED) && defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace sky {

namespace {

// Builds with the leak checker only. The leak check at exit treats memory reachable from a loaded
// library's globals as in use. The system GL driver that SDL's renderer loads keeps a few one-off
// allocations in its globals and is unloaded while SDL shuts down, so the check would report
// them as leaks with stacks it can no longer name (and a suppression by library name cannot
// match an unloaded library). Marking every library loaded so far as never to be unloaded keeps
// their globals visible until the check runs; the game's own memory is checked as before.
void KeepLibrariesLoadedForLeakCheck() {
#if defined(SKYCLASH_LEAK_CHECKED) && defined(__linux__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) -> int {
            // RTLD_NOLOAD: only libraries already in the process; nothing new is loaded.
            if (info->dlpi_name && info->dlpi_name[0] != '\0')
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

} // namespace

SdlWindow::SdlWindow(SDL_Window* w, SDL_Renderer* r)
    : window_(w), sdl_(r), renderer_(std::make_unique<SdlRenderer>(r, textures_)) {
    focused_ = (SDL_GetWindowFlags(w) & SDL_WINDOW_INPUT_FOCUS) != 0;
    // Without a GPU SDL draws into the window's surface, and so can the renderer's own fills.
    renderer_->DrawInto([w] { return SDL_GetWindowSurface(w); }, true);
    input_.OpenPresentControllers();
    // Keys are stored and read by their place on the keyboard; prompts name them as the
    // player's layout does (SDL asks the system's keymap).
    Bindings::SetKeyNamer([](const std::string& key) -> std::string {
        SDL_Scancode sc = SDL_GetScancodeFromName(key.c_str());
        if (sc == SDL_SCANCODE_UNKNOWN) return {};
        const char* name = SDL_GetKeyName(SDL_GetKeyFromScancode(sc));
        return name ? name : "";
    });
}

SdlWindow::~SdlWindow() {
    KeepLibrariesLoadedForLeakCheck();
    Bindings::SetKeyNamer(nullptr);
    renderer_.reset(); // drops GPU copies and fonts before the SDL renderer goes
    input_.CloseControllers();
    SDL_DestroyRenderer(sdl_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

void SdlWindow::PollEvents(Engine& engine) {
    BeforeEvents();
    FitCanvas();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            engine.RequestQuit();
        } else if (e.type == SDL_WINDOWEVENT) {
            // A minimised window counts as out of focus (a fight pauses) until it has focus again.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
            if (e.window.event == SDL_WINDOWEVENT_RESTORED)
                focused_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                focused_ = false;
                input_.ReleasePointers();
            }
        } else if (!HandleOwn(e)) {
            input_.Handle(e);
        }
    }
    input_.Publish();
}

// The canvas takes the window's shape (no bars on a phone wider than 16:9), and the screen's
// points per canvas unit tell how large a thumb is on it.
void SdlWindow::FitCanvas() {
    int pw = 0, ph = 0, w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdl_, &pw, &ph) != 0 || pw <= 0 || ph <= 0) return;
    Vec2 canvas = Renderer::CanvasFor({static_cast<float>(pw), static_cast<float>(ph)});
    if (canvas.x != Renderer::Width() || canvas.y != Renderer::Height()) {
        Renderer::SetCanvas(canvas);
        SDL_RenderSetLogicalSize(sdl_, static_cast<int>(canvas.x), static_cast<int>(canvas.y));
    }
    SDL_GetWindowSize(window_, &w, &h);
    float shown = std::min(static_cast<float>(w) / canvas.x, static_cast<float>(h) / canvas.y);
    Display::SetPointsPerUnit(shown * PointsPerWindowUnit());
    // Thumb-sized targets around small buttons under a finger, or on a screen as small as a phone's.
    const float shortSide = static_cast<float>(std::min(w, h)) * PointsPerWindowUnit();
    const bool thumbs = Bindings::LastDevice() == InputDevice::Touch || shortSide < kSmallScreenPoints;
    UI::SetTouchTarget(thumbs ? Display::ThumbUnits() : 0);
}

Renderer* SdlWindow::BeginFrame() {
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_); // the whole window, letterbox bars included
    renderer_->BeginFrame();
    return renderer_.get();
}

Vec2 SdlWindow::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlWindow::RequestScreenshot(int64_t, std::string pngPath) {
    Log::Warning("screenshots are taken by headless runs; ignoring " + pngPath);
}

} // namespace sky
