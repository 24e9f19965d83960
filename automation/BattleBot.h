// A scripted player of fixed skill for headless fights (win-rate tool, replay test, benchmark):
// it reads the fight and drives the same virtual controls a person does, under the input source
// "bot". Its decisions come from its own seeded generator, so the game's random source is untouched.
#pragma once
#include <cstdint>

class BaseCharacter;

// How well the scripted player plays.
struct BotSkill {
    float blockRate = 0.45f;     // chance to block an opponent's close attack
    float fireRate = 0.04f;      // chance per frame to fire a blast when far
    float chargeRate = 0.02f;    // chance per frame to charge energy when far and low
    float dashRate = 0.015f;     // chance per frame to teleport in from mid range
    int comboGap = 5;            // frames between attack presses
    int reaction = 4;            // frames before it reacts to an opponent's attack
    float ultimateRate = 0.01f;  // chance per frame to fire the ultimate when far and charged
    float answerUltimate = 0.5f; // chance to fire back at an opponent's ultimate
};

class BattleBot {
public:
    using Skill = BotSkill;

    explicit BattleBot(uint64_t seed, Skill skill = {});
    // Decides this frame's controls; call once per frame before the next input sample.
    void Think(const BaseCharacter* self, const BaseCharacter* opponent, bool fighting, bool struggle);
    // Lets go of everything it holds.
    void Release();

private:
    float Roll();
    void Press(const char* button);
    void Hold(const char* button, bool on);
    void Axis(float x, float y);
    uint64_t state_;
    Skill skill_;
    int64_t tick_ = 0;
    int attackCooldown_ = 0;
    int blockFrames_ = 0;
    int chargeFrames_ = 0;
    int seenAttack_ = 0;
    int seenUltimate_ = 0;
    const char* pressed_ = nullptr; // a button held for one frame, released on the next
};
