// Start-up choice of the backend, and the small service pieces every backend shares.
#include <chrono>
#include <thread>

#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace sky {

namespace {
int64_t NowNs() {
    // The steady clock never steps back when the system time is set, but its epoch is arbitrary,
    // so only differences between two readings mean anything.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

SteadyClock::SteadyClock(bool gameTime) : gameTime_(gameTime), startNs_(NowNs()) {}

double SteadyClock::RealSeconds() const {
    // Subtracted as integers before the conversion, so no nanoseconds are lost to rounding of a
    // large reading; 1500000000 ns gives 1.5.
    return double(NowNs() - startNs_) / 1e9;
}

SpeechOutput& Backend::speech() {
    // Built on the first call and shared from then on, so the reference outlives the backend it
    // was asked from.
    static NoSpeech none("this backend has no voice");
    return none;
}

// `done` is asked before each frame, so no frame runs if it is true at the start. `frame` returns
// the seconds to sleep; zero or less goes straight on.
void Backend::RunFrames(std::function<double()> frame, std::function<bool()> done) {
    while (!done()) {
        double wait = frame();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
}

std::unique_ptr<Backend> CreateBackend(const EngineConfig& cfg, std::string* error) {
    switch (cfg.backend) {
    case BackendKind::None:
        return nullptr;
#ifdef __EMSCRIPTEN__
    case BackendKind::Web:
        return CreateWebBackend();
    case BackendKind::Headless:
    case BackendKind::Window:
        Log::Error("the browser build runs only in a browser canvas");
        (void)error;
        return nullptr;
#else
    case BackendKind::Headless:
        return CreateHeadlessBackend();
    case BackendKind::Window: {
        WindowRequest w;
        w.width = cfg.windowWidth;
        w.height = cfg.windowHeight;
        w.fullscreen = cfg.fullscreen;
        w.iconPath = cfg.iconPath;
        w.controllerDb = cfg.controllerDb;
        std::string why;
        auto b = CreateSdlBackend(w, why);
        // `error` may be null, and is left untouched when the window opens.
        if (!b && error) *error = why;
        return b;
    }
    case BackendKind::Web:
        Log::Error("a browser canvas exists only in the WebAssembly build");
        return nullptr;
#endif
    }
    return nullptr;
}

} // namespace sky
