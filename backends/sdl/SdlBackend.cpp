// The window backend: a resizable window letterboxed to 16:9 (the game draws in a 1280x720
// logical screen), an accelerated renderer with vsync (software when none is available), F11 and
// Alt+Enter toggle fullscreen, SDL2_mixer sound (recording-only audio when no device opens),
// keyboard, mouse, touch and hot-plugged game controllers, rumble for haptics, focus tracking.
// xdg-open for addresses, the wall clock, adverts a player watches. Not supported here: screenshots
// (the headless backend renders those).
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "backends/render/Png.h"
#include "backends/sdl/MixerAudio.h"
#include "backends/sdl/SdlInput.h"
#include "backends/sdl/SdlWindow.h"
#include "backends/sdl/XdgOpen.h"
#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/WindowFit.h"

namespace sky {

namespace {

class RumbleHaptics : public HapticsBackend {
public:
    explicit RumbleHaptics(SdlInput& in) : in_(in) {}
    void Vibrate(float seconds, int amplitude) override {
        Record("vibrate", seconds, amplitude);
        // The amplitude scales both motors; full strength is the strong low motor at 0xA000 and the
        // light high one at 0xFFFF.
        const float k = std::clamp(amplitude, 0, kFullAmplitude) / float(kFullAmplitude);
        in_.Rumble(static_cast<Uint16>(0xA000 * k), static_cast<Uint16>(0xFFFF * k),
                   static_cast<Uint32>(std::max(0.0f, seconds) * 1000));
    }
    void Pulse() override {
        Record("pulse", 0.06f);
        in_.Rumble(0x3000, 0x9000, 60);
    }
    void Cancel() override {
        Record("cancel", 0);
        in_.Rumble(0, 0, 0);
    }
    const std::vector<Call>& history() const override { return calls_; }

private:
    void Record(const char* kind, float s, int amplitude = 0) {
        KeepRecent(calls_, Call{Time().frameCount, kind, s, amplitude});
    }
    SdlInput& in_;
    std::vector<Call> calls_;
};

class SdlBackend : public Backend, SdlWindow {
public:
    SdlBackend(SDL_Window* w, SDL_Renderer* r) : SdlWindow(w, r), haptics_(input_) {
        audio_ = MixerAudio::OpenOrSilent();
    }

    RenderTarget& render() override { return *this; }
    InputSource& input() override { return *this; }
    AudioBackend& audio() override { return *audio_; }
    HapticsBackend& haptics() override { return haptics_; }
    SpeechOutput& speech() override { return *speech_; }
    DeviceActions& device() override { return device_; }
    ClockSource& clock() override { return clock_; }
    AdvertPresentation& adverts() override { return adverts_; }

    bool fullscreen() const override {
        return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    }
    void SetFullscreen(bool on) override {
        if (on == fullscreen()) return;
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            Log::Warning(std::string("cannot switch fullscreen: ") + SDL_GetError());
    }

private:
    // F11 and Alt+Enter toggle fullscreen.
    bool HandleOwn(const SDL_Event& e) override {
        if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
        SDL_Keycode k = e.key.keysym.sym;
        if (k != SDLK_F11 && !((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)))
            return false;
        SetFullscreen(!fullscreen());
        return true;
    }

    // Closed before the window's SDL shuts down (members go before the base class).
    std::unique_ptr<AudioBackend> audio_;
    RumbleHaptics haptics_;
    std::unique_ptr<SpeechOutput> speech_ = OpenSpeechDispatcher();
    XdgOpen device_;
    SteadyClock clock_{false};
    FixedAdvertPresentation adverts_{true};
};

} // namespace

void ShowFatalMessage(const std::string& title, const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

namespace {

bool InvisibleDriver(const char* name) {
    return name && (std::string(name) == "offscreen" || std::string(name) == "dummy");
}

// SDL started with video, pads and events, or false with `error` set. Without a display SDL would
// fall back to its offscreen driver and run a window nobody sees: that is refused unless asked for.
bool StartSdl(const WindowRequest& request, std::string& error) {
    const bool offscreenAsked = InvisibleDriver(std::getenv("SDL_VIDEODRIVER"));
    if (!offscreenAsked && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    // The player's mapping file is read as SDL starts, before it opens the pads already plugged
    // in: a pad present at launch that only the file maps is then a pad from the first frame.
    // SDL_GAMECONTROLLERCONFIG, read after the file, wins over it.
    std::error_code dbec;
    const bool haveDb =
        !request.controllerDb.empty() && std::filesystem::is_regular_file(request.controllerDb, dbec);
    if (haveDb) SDL_SetHint(SDL_HINT_GAMECONTROLLERCONFIG_FILE, request.controllerDb.c_str());
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Read again to report it (SDL says nothing of a file it cannot parse) and for an SDL that was
    // started before us (its pads were opened without the file; SdlInput opens them again).
    if (haveDb) {
        if (SDL_RWops* rw = SDL_RWFromFile(request.controllerDb.c_str(), "rb")) {
            int n = SDL_GameControllerAddMappingsFromRW(rw, 1);
            if (n < 0)
                Log::Warning("cannot read " + request.controllerDb + ": " + SDL_GetError());
            else
                Log::Info("game controller mappings: " + std::to_string(n) + " from " + request.controllerDb);
        }
    }
    const char* used = SDL_GetCurrentVideoDriver();
    if (!offscreenAsked && InvisibleDriver(used)) {
        error = std::string("only the invisible \"") + used + "\" video driver is available";
        SDL_Quit();
        return false;
    }
    return true;
}

// The first window fits the screen: a remembered size is cut to the usable area (no panels
// covered, nothing off the screen); with none, the game's size is scaled to the screen's density.
// The frame the window manager draws around it is known once the window is shown.
SDL_Window* OpenWindow(const WindowRequest& request, std::string& error) {
    SDL_Rect usable{0, 0, 0, 0};
    ScreenArea area;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) area = {usable.w, usable.h};
    float hdpi = 0;
    float dpiScale = SDL_GetDisplayDPI(0, nullptr, &hdpi, nullptr) == 0 && hdpi > 0 ? hdpi / 96.0f : 1.0f;
    const WindowSize remembered{request.width, request.height};
    WindowSize size = FitWindow(remembered, area, dpiScale);
    Uint32 flags =
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | (request.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_Window* w =
        SDL_CreateWindow("Skyclash", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h, flags);
    if (!w) {
        error = SDL_GetError();
        return nullptr;
    }
    WindowFrame frame;
    if (!request.fullscreen &&
        SDL_GetWindowBordersSize(w, &frame.top, &frame.left, &frame.bottom, &frame.right) == 0) {
        WindowSize framed = FitWindow(remembered, area, dpiScale, frame);
        if (!(framed == size)) {
            SDL_SetWindowSize(w, framed.w, framed.h);
            SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    }
    if (!request.iconPath.empty()) {
        std::string iconError;
        if (SDL_Surface* icon = ReadPngSurface(request.iconPath, iconError)) {
            SDL_SetWindowIcon(w, icon);
            SDL_FreeSurface(icon);
        } else {
            Log::Warning("cannot read the window icon " + request.iconPath + ": " + iconError);
        }
    }
    return w;
}

// An accelerated renderer with vsync, or SDL's software one.
SDL_Renderer* MakeRenderer(SDL_Window* w, std::string& error) {
    // The software renderer draws into the window's surface. Left to itself, SDL backs that surface
    // with an OpenGL texture, which loads the GL driver (a software one under a virtual display:
    // ~90 MB of memory and a copy and upload every frame) only to show pixels the CPU already made.
    // Drawing in software, the window takes the platform's own framebuffer. The environment's
    // SDL_FRAMEBUFFER_ACCELERATION still wins over this.
    auto softwareFramebuffer = [] { SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"); };
    const char* renderDriver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (renderDriver && SDL_strcasecmp(renderDriver, "software") == 0) softwareFramebuffer();
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) {
        Log::Warning(std::string("no accelerated renderer, drawing in software: ") + SDL_GetError());
        softwareFramebuffer();
        r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    if (SDL_RendererInfo info{}; SDL_GetRendererInfo(r, &info) == 0) // what draws: WebGL, OpenGL or software
        Log::Info(std::string("drawing with SDL's ") + (info.name ? info.name : "unknown") + " renderer");
    return r;
}

} // namespace

std::unique_ptr<Backend> CreateSdlBackend(const WindowRequest& request, std::string& error) {
    if (!StartSdl(request, error)) return nullptr;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Window* w = OpenWindow(request, error);
    if (!w) {
        SDL_Quit();
        return nullptr;
    }
    SDL_Renderer* r = MakeRenderer(w, error);
    if (!r) {
        SDL_DestroyWindow(w);
        SDL_Quit();
        return nullptr;
    }
    SDL_RenderSetLogicalSize(r, static_cast<int>(Renderer::kWidth), static_cast<int>(Renderer::kHeight));
    SDL_SetWindowMinimumSize(w, 320, 180);
    return std::make_unique<SdlBackend>(w, r);
}

} // namespace sky
