/*
 * Answers each question by asking the current engine's backend, and falls back to fixed or
 * remembered values when there is none. The two file-level variables belong to no engine, so a
 * simulated focus or a remembered fullscreen flag carries over when another engine is created.
 */
#include "platform/Display.h"

#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Renderer.h"

namespace sky::Display {

namespace {
std::optional<bool> g_simulated;
bool g_rememberedFullscreen = false; // where no window can switch
} // namespace

Vec2 Size() {
    if (Engine* e = Engine::Current(); e && e->backend()) return e->backend()->render().size();
    return {Renderer::kWidth, Renderer::kHeight};
}

bool Focused() {
    if (g_simulated) return *g_simulated;
    Engine* e = Engine::Current();
    return !e || !e->backend() || e->backend()->input().focused();
}

void SimulateFocus(std::optional<bool> focused) {
    g_simulated = focused;
}

bool Fullscreen() {
    Engine* e = Engine::Current();
    if (e && e->backend() && e->config().backend == BackendKind::Window)
        return e->backend()->render().fullscreen();
    return g_rememberedFullscreen;
}

// Tests the same condition as Fullscreen(), so a value is read back from where it was stored.
void SetFullscreen(bool on) {
    Engine* e = Engine::Current();
    if (e && e->backend() && e->config().backend == BackendKind::Window)
        e->backend()->render().SetFullscreen(on);
    else
        g_rememberedFullscreen = on;
}

} // namespace sky::Display
