/*
 * Turns changes in the fight into spoken lines and a repeating tone. The static calls speak at
 * once when the overlay reports something, while Update polls both fighters during the Fighting
 * phase and speaks only on a change, which it detects through flags kept per side. Every line goes
 * out through Say. The tone comes last in Update, so switching it off, muting the match or lacking
 * the clip leaves speech working.
 */
#include "battle/FightCues.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "audio/Narrator.h"
#include "battle/InGameGUI.h"
#include "battle/InGameManager.h"
#include "battle/MatchSetup.h"
#include "fighter/FighterControl.h"
#include "foundation/AccessOptions.h"
#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Events.h"

SKY_REGISTER_COMPONENT(FightCues);

namespace {

FightCues::Voice& TheVoice() {
    static FightCues::Voice voice;
    return voice;
}

bool TwoPlayers() {
    return MatchSetup::IsInstanceValid() && MatchSetup::I()->p2Human;
}

// "Player 2" when two people play, else "You" for the player and "The opponent" for the AI.
std::string Who(int side) {
    if (TwoPlayers()) return side == 0 ? "Player 1" : "Player 2";
    return side == 0 ? "You" : "The opponent";
}

FightCues* Live() {
    return FightCues::IsInstanceValid() ? FightCues::I() : nullptr;
}

} // namespace

void FightCues::SetVoice(Voice voice) {
    TheVoice() = std::move(voice);
}

void FightCues::Say(const std::string& line) {
    // Without a voice of its own (a test's) the lines go to the narration.
    if (TheVoice())
        TheVoice()(line);
    else
        Narrator::Say(line);
}

void FightCues::Announced(const std::string& what) {
    if (what == "READY") {
        const InGameGUI* gui = InGameGUI::IsInstanceValid() ? InGameGUI::I() : nullptr;
        const int round = gui ? gui->survivalRound : 0;
        Say(round > 0 ? "Round " + std::to_string(round) + ". Ready" : "Ready");
    } else if (what == "FIGHT") {
        Say("Fight!");
    } else if (what == "KO") {
        Say("Knock-out!");
    } else if (what == "WIN") {
        Say(TwoPlayers() ? "Player 1 wins" : "You win");
    } else if (what == "LOSE") {
        Say(TwoPlayers() ? "Player 2 wins" : "You lose");
    } else if (what == "NEW_ENEMY") {
        Say("A new opponent");
    }
}

// Speaks only on the change from off to on, so repeated true calls stay quiet. Without a live
// component there is nowhere to remember the state, and each true call speaks.
void FightCues::StruggleShown(bool on) {
    FightCues* cues = Live();
    if (on && !(cues && cues->struggling_)) Say("Beam struggle! Push!");
    if (cues) cues->struggling_ = on;
}

float FightCues::ToneInterval(float dx) {
    const float t = std::isfinite(dx) ? std::clamp(std::fabs(dx) / kFarDistance, 0.0f, 1.0f) : 1.0f;
    return kNearInterval + (kFarInterval - kNearInterval) * t;
}

// An opponent 100 units higher gives t = 0.5 and pitch 1.25; one 200 or more lower gives 0.5. A
// non-finite height keeps the pitch at 1.
float FightCues::TonePitch(float dy) {
    const float t = std::isfinite(dy) ? std::clamp(dy / kHighDifference, -1.0f, 1.0f) : 0.0f;
    return 1 + kPitchRange * t;
}

void FightCues::Awake() {
    SingletonMono<FightCues>::Awake();
    sky::Node* n = node()->CreateChild("DistanceTone");
    tone_ = n->AddComponent<sky::AudioSource>();
    tone_->clip = sky::Assets::LoadClip("Audio/Cue/DISTANCE");
    tone_->spatial = true; // heard from where the opponent is
    tone_->volume = kToneVolume;
}

// The gap between the two thresholds stops chatter: 0.24 speaks, then 0.3 and 0.2 stay silent, and
// only a rise above 0.4 re-arms the warning. A share of 0 is never announced as low.
void FightCues::WatchHealth(int side, float share) {
    if (!lowSaid_[side] && share > 0 && share < kLowHealth) {
        lowSaid_[side] = true;
        Say(side == 0 && !TwoPlayers() ? "Your health is low" : Who(side) + "'s health is low");
    } else if (lowSaid_[side] && share > kHealthyAgain) {
        lowSaid_[side] = false;
    }
}

void FightCues::WatchUltimate(int side, bool charging) {
    // The player's own charge needs no telling; the other side's does (both sides' with two players).
    if (charging && !charging_[side] && (side == 1 || TwoPlayers()))
        Say(Who(side) + " is charging an ultimate");
    // Stored even when nothing was said, so one charge gives at most one line and the next charge
    // can speak again.
    charging_[side] = charging;
}

void FightCues::Update() {
    const InGameManager* m = InGameManager::IsInstanceValid() ? InGameManager::I() : nullptr;
    if (!m || !m->playerP1 || !m->npcP2 || m->phase != InGameManager::Phase::Fighting) return;
    const BaseCharacter* sides[2] = {m->playerP1, m->npcP2};
    for (int s = 0; s < 2; ++s) {
        const BaseCharacter* f = sides[s];
        if (f->IsDestroyed() || f->isDead()) continue;
        // A maximum of zero counts as full health, which avoids the division and a false warning.
        WatchHealth(s, f->maxHP > 0 ? static_cast<float>(f->HP()) / static_cast<float>(f->maxHP) : 1.0f);
        WatchUltimate(s, static_cast<const FighterControl*>(f)->ChargingUltimate());
    }
    if (!AccessOptions::Current().distanceCue || m->isMute || !tone_ || !tone_->clip) return;
    const float dt = sky::Time().deltaTime;
    if (dt <= 0) return; // paused: no tone
    const sky::Vec3 a = m->playerP1->node()->position(), b = m->npcP2->node()->position();
    tone_->node()->setPosition(b);
    sinceTone_ += dt;
    // The interval is worked out afresh each frame, so closing in shortens a wait already running:
    // 0.5 seconds waited at 400 units is enough at once when the gap drops to 100, where the
    // interval is 0.435.
    if (sinceTone_ < ToneInterval(b.x - a.x)) return;
    sinceTone_ = 0;
    tone_->pitch = TonePitch(b.y - a.y);
    tone_->Play();
    if (sky::Events::Enabled("sound"))
        sky::Events::Emit("sound", {{"name", "DISTANCE"},
                                    {"pan", tone_->PlayedPan()},
                                    {"pitch", tone_->pitch},
                                    {"distance", std::fabs(b.x - a.x)},
                                    {"height", b.y - a.y}});
}
