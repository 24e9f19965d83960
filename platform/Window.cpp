/*
 * Passes window questions to the current engine's backend, looked up afresh on every call, and
 * gives a fixed or remembered answer when there is none.
 */
#include "platform/Window.h"

#include "platform/Backend.h"
#include "platform/Engine.h"

namespace sky::Window {

namespace {
std::optional<bool> g_simulated;
bool g_headlessFullscreen = false;
} // namespace

bool Focused() {
    // Tests whether an override is set, not its value, so a simulated false does report unfocused.
    if (g_simulated) return *g_simulated;
    Engine* e = Engine::Current();
    return !e || !e->backend() || e->backend()->focused();
}

void SimulateFocus(std::optional<bool> focused) {
    g_simulated = focused;
}

bool Fullscreen() {
    Engine* e = Engine::Current();
    if (!e || !e->backend() || e->backend()->headless()) return g_headlessFullscreen;
    return e->backend()->fullscreen();
}

void SetFullscreen(bool on) {
    Engine* e = Engine::Current();
    // The same test as in Fullscreen(), so a flag remembered here is the one read there.
    if (!e || !e->backend() || e->backend()->headless())
        g_headlessFullscreen = on;
    else
        e->backend()->SetFullscreen(on);
}

Vec2 Size() {
    Engine* e = Engine::Current();
    if (!e || !e->backend()) return {1280, 720};
    return e->backend()->screenSize();
}

} // namespace sky::Window
