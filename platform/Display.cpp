#include "platform/Display.h"

#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Renderer.h"

namespace sky::Display {

Vec2 Size() {
    if (Engine* e = Engine::Current(); e && e->backend()) return e->backend()->render().size();
    return {Renderer::kWidth, Renderer::kHeight};
}

bool Focused() {
    Engine* e = Engine::Current();
    return !e || !e->backend() || e->backend()->input().focused();
}

} // namespace sky::Display
