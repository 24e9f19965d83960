#include "audio/Narrator.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "foundation/AccessOptions.h"
#include "platform/Audio.h"
#include "platform/Events.h"
#include "platform/Log.h"
#include "platform/Speech.h"

namespace {

constexpr float kSecondsPerCharacter = 0.07f;

bool& Reported() {
    static bool reported = false;
    return reported;
}

// Without a voice narration says so once, in the log and the event stream, and the game goes on
// as before: the lines are still written as events.
void ReportMissingVoice() {
    // The first start's offer is spoken with narration off: a device without a voice is news
    // only to a player who turned narration on.
    if (Reported() || !Narrator::On()) return;
    std::optional<std::string> why = sky::Speech::Unavailable();
    if (!why) return;
    Reported() = true;
    sky::Log::Warning("narration is unavailable: " + *why);
    sky::Events::Emit("speak_unavailable", {{"reason", *why}});
}

} // namespace

bool Narrator::On() {
    return AccessOptions::Current().narration;
}

void Narrator::Say(const std::string& text, Priority priority) {
    if (On()) SayAlways(text, priority);
}

void Narrator::SayAlways(const std::string& text, Priority priority) {
    if (text.empty()) return;
    bool interrupt = priority == Priority::Interrupt;
    ReportMissingVoice();
    sky::Speech::Say(text, interrupt);
    // The music steps back while a line is said, about as long as a voice takes to say it.
    sky::AudioSource::Duck(std::clamp(kSecondsPerCharacter * float(text.size()), 0.6f, 5.0f));
    if (sky::Events::Enabled("speak")) sky::Events::Emit("speak", {{"text", text}, {"interrupt", interrupt}});
    // A voice found missing only now (the desktop's opens on the first line) is reported at once.
    ReportMissingVoice();
}

void Narrator::Silence() {
    sky::Speech::Cancel();
}

std::optional<std::string> Narrator::Unavailable() {
    return sky::Speech::Unavailable();
}

void Narrator::Reset() {
    Reported() = false;
}
