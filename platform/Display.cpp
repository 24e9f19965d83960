/*
 * Answers what game code asks about its surface from the current engine's backend when there is
 * one, and otherwise from the variables below or the renderer's own size. Safe area and point
 * scale are pushed in through setters that replace values out of range, so readers need no checks.
 * All of this state is global and is not reset when an engine goes away.
 */
#include "platform/Display.h"

#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Renderer.h"

namespace sky::Display {

namespace {
std::optional<bool> g_simulated;
bool g_rememberedFullscreen = false; // where no window can switch
Insets g_safe;
float g_pointsPerUnit = 1;
} // namespace

Insets SafeArea() {
    return g_safe;
}
void SetSafeArea(Insets insets) {
    // NaN fails the first comparison, so it also becomes 0.
    auto ok = [](float v) { return v > 0 && v < 400 ? v : 0.0f; }; // none beyond a third of the screen
    g_safe = {ok(insets.left), ok(insets.right), ok(insets.bottom), ok(insets.top)};
}
float PointsPerUnit() {
    return g_pointsPerUnit;
}
void SetPointsPerUnit(float points) {
    g_pointsPerUnit = points > 0.01f && points < 100 ? points : 1.0f;
}
// At 2 points per unit a thumb needs 44 / 2 = 22 units; the setter's bounds keep the divisor above
// zero.
float ThumbUnits() {
    return kThumbPoints / g_pointsPerUnit;
}

Vec2 Size() {
    if (Engine* e = Engine::Current(); e && e->backend()) return e->backend()->render().size();
    return {Renderer::Width(), Renderer::Height()};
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

void SetFullscreen(bool on) {
    Engine* e = Engine::Current();
    if (e && e->backend() && e->config().backend == BackendKind::Window)
        e->backend()->render().SetFullscreen(on);
    else
        g_rememberedFullscreen = on;
}

} // namespace sky::Display
