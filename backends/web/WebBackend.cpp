// The browser backend: SDL2 on a page's canvas (WebGL through SDL's renderer), letterboxed to
// 16:9 inside whatever size the page gives the canvas; the frames come from the browser's
// animation frames (Engine::RunWindowLoop). Touch, mouse and keyboard through the window backend's
// input code; sound through SDL2_mixer on Web Audio (the page resumes it on the first touch, since
// browsers hold it until then); haptics through the Vibration API where the browser has it; speech through
// the Web Speech API; links open in a new tab; HTTP through the browser's fetch (WebFetch.cpp). Saves live in
// the home folder, which the page mounts on the browser's IndexedDB and writes back (index.html).
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "backends/sdl/MixerAudio.h"
#include "backends/sdl/SdlWindow.h"
#include "platform/Backend.h"
#include "platform/Display.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace sky {

namespace {

void Vibrate(int ms) {
    // clang-format off
    EM_ASM({ if (navigator.vibrate) navigator.vibrate($0); }, ms);
    // clang-format on
}

class VibrationHaptics : public HapticsBackend {
public:
    // The browser vibrates at one strength: the amplitude is not expressible there.
    void Vibrate(float seconds, int /*amplitude*/) override {
        sky::Vibrate(static_cast<int>(std::max(0.0f, seconds) * 1000));
    }
    void Pulse() override { sky::Vibrate(40); }
    void Cancel() override { sky::Vibrate(0); }
    // The browser follows the pattern itself; the strength is in the lengths.
    void Pattern(const std::vector<int>& ms, int /*amplitude*/) override {
        auto at = [&ms](size_t i) { return i < ms.size() ? std::max(0, ms[i]) : 0; };
        int n = static_cast<int>(std::min<size_t>(ms.size(), 3));
        // clang-format off
        EM_ASM({ if (navigator.vibrate) navigator.vibrate([$0, $1, $2].slice(0, $3)); }, at(0), at(1), at(2), n);
        // clang-format on
    }
};

// The browser's speech synthesis. speak() queues and returns at once; cancel() empties the queue
// and stops the current line.
class WebSpeech : public SpeechOutput {
public:
    void Say(const std::string& text, bool interrupt) override {
        // clang-format off
        EM_ASM({
            if (!window.speechSynthesis) return;
            if ($1) speechSynthesis.cancel();
            speechSynthesis.speak(new SpeechSynthesisUtterance(UTF8ToString($0)));
        }, text.c_str(), interrupt ? 1 : 0);
        // clang-format on
    }
    void Cancel() override {
        // clang-format off
        EM_ASM({ if (window.speechSynthesis) speechSynthesis.cancel(); });
        // clang-format on
    }
    std::optional<std::string> Unavailable() const override {
        // clang-format off
        int has = EM_ASM_INT({ return window.speechSynthesis ? 1 : 0; });
        // clang-format on
        if (has) return std::nullopt;
        return std::string("this browser has no speech synthesis");
    }
};

class NewTab : public DeviceActions {
public:
    void OpenURL(const std::string& url) override {
        // clang-format off
        EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
        // clang-format on
    }
};

class WebBackend : public Backend, SdlWindow {
public:
    WebBackend(SDL_Window* w, SDL_Renderer* r) : SdlWindow(w, r) { audio_ = MixerAudio::OpenOrSilent(); }

    RenderTarget& render() override { return *this; }
    InputSource& input() override { return *this; }
    AudioBackend& audio() override { return *audio_; }
    HapticsBackend& haptics() override { return haptics_; }
    SpeechOutput& speech() override { return speech_; }
    DeviceActions& device() override { return device_; }
    ClockSource& clock() override { return clock_; }
    AdvertPresentation& adverts() override { return adverts_; }

    // The browser calls back on every animation frame; the page never returns from here, and the
    // stack below is unwound, so the callbacks are kept here.
    void RunFrames(std::function<double()> frame, std::function<bool()> done) override {
        static std::function<double()> step;
        static std::function<bool()> finished;
        step = std::move(frame);
        finished = std::move(done);
        emscripten_set_main_loop(
            [] {
                step();
                if (finished()) emscripten_cancel_main_loop();
            },
            0, 1);
    }

private:
    // The page sizes the canvas on the screen (the whole viewport); the drawing surface follows
    // it at the device's pixel density, capped so a phone's 3x screen does not triple the work.
    // The page's safe-area insets (notches, rounded corners) reach the game in canvas units.
    void BeforeEvents() override {
        double cssW = 0, cssH = 0;
        if (emscripten_get_element_css_size("#canvas", &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS) return;
        if (cssW < 1 || cssH < 1) return;
        double ratio = std::min(1.5, std::max(1.0, emscripten_get_device_pixel_ratio()));
        ratio_ = static_cast<float>(ratio);
        int w = std::max(320, static_cast<int>(cssW * ratio));
        int h = std::max(180, static_cast<int>(cssH * ratio));
        int cw = 0, ch = 0;
        SDL_GetWindowSize(window_, &cw, &ch);
        if (cw != w || ch != h) SDL_SetWindowSize(window_, w, h);
        Vec2 canvas = Renderer::CanvasFor({static_cast<float>(w), static_cast<float>(h)});
        float perCss = std::max(canvas.x / static_cast<float>(cssW), canvas.y / static_cast<float>(cssH));
        // clang-format off
        auto inset = [](int side) {
            return static_cast<float>(EM_ASM_DOUBLE({ var s = window.safeInsets; return s ? +s[$0] || 0 : 0; }, side));
        };
        // clang-format on
        Display::SetSafeArea({inset(0) * perCss, inset(1) * perCss, inset(2) * perCss, inset(3) * perCss});
    }
    float PointsPerWindowUnit() const override { return 1.0f / ratio_; }
    float ratio_ = 1;

    // Closed before the canvas's SDL shuts down (members go before the base class).
    std::unique_ptr<AudioBackend> audio_;
    VibrationHaptics haptics_;
    WebSpeech speech_;
    NewTab device_;
    SteadyClock clock_{false};
    FixedAdvertPresentation adverts_{true};
};

} // namespace

std::unique_ptr<Backend> CreateWebBackend() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("cannot start the video system: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Window* w = SDL_CreateWindow("Skyclash", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 720,
                                     SDL_WINDOW_SHOWN);
    if (!w) {
        Log::Error(std::string("cannot use the page's canvas: ") + SDL_GetError());
        SDL_Quit();
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED);
    if (!r) {
        Log::Warning(std::string("no WebGL, drawing in software: ") + SDL_GetError());
        r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        Log::Error(std::string("cannot create a renderer: ") + SDL_GetError());
        SDL_DestroyWindow(w);
        SDL_Quit();
        return nullptr;
    }
    // What draws (WebGL, OpenGL or software), on the page's console too: the page shows only
    // warnings of the developer log, and this line is what a bug report about drawing needs first.
    if (SDL_RendererInfo info{}; SDL_GetRendererInfo(r, &info) == 0) {
        std::string line =
            std::string("drawing with SDL's ") + (info.name ? info.name : "unknown") + " renderer";
        Log::Info(line);
        std::printf("%s\n", line.c_str());
    }
    SDL_RenderSetLogicalSize(r, static_cast<int>(Renderer::kWidth), static_cast<int>(Renderer::kHeight));
    auto backend = std::make_unique<WebBackend>(w, r);
    return backend;
}

} // namespace sky
