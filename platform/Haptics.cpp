#include "platform/Haptics.h"

#include <vector>

#include "platform/Backend.h"
#include "platform/Engine.h"

namespace sky::Haptics {

namespace {
HapticsBackend* Device() {
    Engine* e = Engine::Current();
    return e && e->backend() ? &e->backend()->haptics() : nullptr;
}
Strength& CurrentLevel() {
    static Strength s = Strength::Light;
    return s;
}
// On and off times in milliseconds and the amplitude, for one feeling at one strength: light is
// barely there, strong is felt through a case.
void Feel(std::vector<int> light, int lightAmplitude, std::vector<int> strong, int strongAmplitude) {
    HapticsBackend* h = Device();
    if (!h || CurrentLevel() == Strength::Off) return;
    bool s = CurrentLevel() == Strength::Strong;
    h->Pattern(s ? strong : light, s ? strongAmplitude : lightAmplitude);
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

void SetStrength(Strength s) {
    CurrentLevel() = s;
}
Strength CurrentStrength() {
    return CurrentLevel();
}
void Tick() {
    Feel({10}, 90, {18}, 200);
}
void Hit() {
    Feel({35}, 150, {45, 30, 45}, 255);
}

} // namespace sky::Haptics
