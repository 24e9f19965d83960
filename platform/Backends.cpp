// Start-up choice of the backend, and the small service pieces every backend shares.
#include <chrono>

#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace sky {

namespace {
int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

SteadyClock::SteadyClock(bool gameTime) : gameTime_(gameTime), startNs_(NowNs()) {}

double SteadyClock::RealSeconds() const {
    return double(NowNs() - startNs_) / 1e9;
}

std::unique_ptr<Backend> CreateBackend(const EngineConfig& cfg) {
    switch (cfg.backend) {
    case BackendKind::None:
        return nullptr;
#ifdef __EMSCRIPTEN__
    case BackendKind::Web:
        return CreateWebBackend();
    case BackendKind::Headless:
    case BackendKind::Window:
        Log::Error("the browser build runs only in a browser canvas");
        return nullptr;
#else
    case BackendKind::Headless:
        return CreateHeadlessBackend();
    case BackendKind::Window:
        return CreateSdlBackend(cfg.windowWidth, cfg.windowHeight, cfg.fullscreen);
    case BackendKind::Web:
        Log::Error("a browser canvas exists only in the WebAssembly build");
        return nullptr;
#endif
    }
    return nullptr;
}

} // namespace sky
