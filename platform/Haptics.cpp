/*
 * Forwards haptic calls to the current engine's backend, looked up afresh each time, and silently
 * drops them while there is no engine or backend.
 */
#include "platform/Haptics.h"

#include "platform/Backend.h"
#include "platform/Engine.h"

namespace sky::Haptics {

namespace {
HapticsBackend* Device() {
    Engine* e = Engine::Current();
    return e && e->backend() ? &e->backend()->haptics() : nullptr;
}
} // namespace

void Vibrate(float seconds, int amplitude) {
    if (auto* h = Device(); h && seconds > 0 && amplitude > 0) h->Vibrate(seconds, amplitude);
}
void Pulse() {
    if (auto* h = Device()) h->Pulse();
}
void Cancel() {
    if (auto* h = Device()) h->Cancel();
}

} // namespace sky::Haptics
