/*
 * Forwards speech to the output of the current engine's backend, looked up anew on every call;
 * with no engine or backend, lines are dropped and Unavailable gives a reason.
 */
#include "platform/Speech.h"

#include "platform/Backend.h"
#include "platform/Engine.h"

namespace sky::Speech {

namespace {
SpeechOutput* Voice() {
    Engine* e = Engine::Current();
    return e && e->backend() ? &e->backend()->speech() : nullptr;
}
} // namespace

void Say(const std::string& text, bool interrupt) {
    if (text.empty()) return;
    if (auto* v = Voice()) v->Say(text, interrupt);
}

void Cancel() {
    if (auto* v = Voice()) v->Cancel();
}

std::optional<std::string> Unavailable() {
    if (auto* v = Voice()) return v->Unavailable();
    return std::string("no backend runs");
}

} // namespace sky::Speech
