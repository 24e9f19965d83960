// What a player who cannot watch the fight hears of it: the fight's moments said aloud (the start
// and the end, a survival round, either side's health running low, the opponent charging an
// ultimate, a beam struggle), and, with the distance cue on, a soft tone placed at the opponent
// that repeats faster as the fighters close in and rises as the opponent is higher. Presentation
// only: it reads the fight and never changes it, and draws no random numbers.
#pragma once
#include <functional>
#include <string>

#include "foundation/SingletonMono.h"

namespace sky {
class AudioSource;
}

class FightCues : public SingletonMono<FightCues> {
public:
    // Where a line goes to be said (the narration); tests listen here too. Unset: lines are dropped.
    using Voice = std::function<void(const std::string& line)>;
    static void SetVoice(Voice voice);
    static void Say(const std::string& line);

    // The overlay's announcements ("READY", "FIGHT", "KO", "WIN", "LOSE", "NEW_ENEMY").
    static void Announced(const std::string& what);
    // The player's beam has locked with the other one (or let go).
    static void StruggleShown(bool on);

    // Health below this share is said once, and again only after it has come back above kHealthyAgain.
    static constexpr float kLowHealth = 0.25f, kHealthyAgain = 0.4f;
    // The distance tone: every kNearInterval seconds at no distance, kFarInterval at kFarDistance
    // world units or more; its pitch moves by up to half an octave for kHighDifference of height.
    static constexpr float kNearInterval = 0.18f, kFarInterval = 1.2f, kFarDistance = 400;
    static constexpr float kHighDifference = 200, kPitchRange = 0.5f, kToneVolume = 0.35f;
    // The tone's repeat interval and pitch for an opponent `dx` away and `dy` above the player.
    static float ToneInterval(float dx);
    static float TonePitch(float dy);

    void Awake() override;
    void Update() override;

private:
    void WatchHealth(int side, float share);
    void WatchUltimate(int side, bool charging);
    void PlayTone();
    bool lowSaid_[2] = {false, false};
    bool charging_[2] = {false, false};
    bool struggling_ = false;
    float sinceTone_ = 0;
    sky::AudioSource* tone_ = nullptr;
};
