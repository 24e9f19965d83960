/*
 * Plays a fighter by turning the state of the fight into button and axis input once per frame.
 * Think settles what is already under way first (a press to release, a struggle, a held block or
 * charge), and only then picks a new action by distance and chance. The first choice that applies
 * ends the frame. Rolls are drawn only when the conditions before them hold, so reordering the
 * checks changes the fight a seed gives.
 */
#include "automation/BattleBot.h"

#include <cmath>

#include "fighter/BaseCharacter.h"
#include "platform/Bindings.h"
#include "platform/Input.h"

namespace {
constexpr const char* kSource = "bot";
constexpr float kMeleeRange = 55;
constexpr float kFarRange = 200;

// The ultimate is left out because Think counts it separately, in seenUltimate_.
bool Attacking(StateID s) {
    return s == StateID::AtkComboStateID || s == StateID::SuperMoveStateID || s == StateID::DashStateID;
}
} // namespace

// The + 1 keeps seed 0 from giving a zero state, on which xorshift would stay for good.
BattleBot::BattleBot(uint64_t seed, Skill skill) : state_(seed * 0x9E3779B97F4A7C15ull + 1), skill_(skill) {}

float BattleBot::Roll() {
    // xorshift64*: small, fast and independent of the game's generator.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    // The top 24 bits divided by 2^24 give a value from 0 up to but not including 1, so a rate of
    // 0 never passes and a rate of 1 always does.
    return static_cast<float>((state_ * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1ull << 24);
}

void BattleBot::Press(const char* button) {
    sky::Input::SetButton(kSource, button, true);
    // Only one press is remembered, so a frame may make one Press at most.
    pressed_ = button;
}

void BattleBot::Hold(const char* button, bool on) {
    sky::Input::SetButton(kSource, button, on);
}

void BattleBot::Axis(float x, float y) {
    sky::Input::SetAxis(kSource, "Horizontal", x);
    sky::Input::SetAxis(kSource, "Vertical", y);
}

void BattleBot::Release() {
    for (const std::string& b : sky::Bindings::ButtonActions())
        Hold(b.c_str(), false);
    Axis(0, 0);
    pressed_ = nullptr;
    blockFrames_ = chargeFrames_ = 0;
}

void BattleBot::Think(const BaseCharacter* self, const BaseCharacter* opponent, bool fighting,
                      bool struggle) {
    ++tick_;
    // Comes before every return below, or the button would stay down longer than its one frame.
    if (pressed_) {
        Hold(pressed_, false);
        pressed_ = nullptr;
    }
    if (!fighting || !self || !opponent || self->isDead() || opponent->isDead()) {
        Release();
        return;
    }
    if (struggle) {
        // Mash the push button: a press every other frame.
        Axis(0, 0);
        if (tick_ % 2 == 0) Press("SCREEN_TAP");
        return;
    }
    if (blockFrames_ > 0) {
        // A block set to 12 is let go on the 12th call after it began; charges count down the same
        // way.
        --blockFrames_;
        Hold("BLOCK", blockFrames_ > 0);
        return;
    }
    if (chargeFrames_ > 0) {
        --chargeFrames_;
        Hold("CHARGE", chargeFrames_ > 0);
        return;
    }

    sky::Vec3 me = self->node()->position(), op = opponent->node()->position();
    float dx = op.x - me.x, dy = op.y - me.y;
    float dist = std::sqrt(dx * dx + dy * dy);

    // Seeing an attack coming takes a few frames; then it blocks some of the time.
    seenAttack_ = Attacking(opponent->stateID()) ? seenAttack_ + 1 : 0;
    // Equality gives each attack one roll at most: with a reaction of 4 it falls on the 4th
    // counted frame, and an opponent 120 or more away then is not rolled for later.
    if (seenAttack_ == skill_.reaction && dist < 120 && Roll() < skill_.blockRate) {
        Axis(0, 0);
        blockFrames_ = 12;
        Hold("BLOCK", true);
        return;
    }

    if (attackCooldown_ > 0) --attackCooldown_;
    // Returning here also keeps dist at 55 or more for the division at the end.
    if (dist < kMeleeRange) {
        Axis(0, 0);
        if (attackCooldown_ == 0) {
            Press("ATK");
            // A gap of 5 presses on every 5th frame. Below 2, release and press would fall in the
            // same call and the button would never be seen up.
            attackCooldown_ = skill_.comboGap;
        }
        return;
    }
    // An opponent's ultimate, seen charging, is answered with the bot's own some of the time: the
    // two beams lock in a struggle.
    seenUltimate_ = opponent->stateID() == StateID::UltimateMoveStateID ? seenUltimate_ + 1 : 0;
    const bool charged = self->KI() >= self->currentPowerData().ultimateMoveData.kiCost + 1;
    if ((seenUltimate_ == skill_.reaction && charged && Roll() < skill_.answerUltimate) ||
        (dist > kFarRange && charged && Roll() < skill_.ultimateRate)) {
        Axis(0, 0);
        chargeFrames_ = 2;
        Hold("CHARGE", true);
        Press("KI");
        return;
    }
    if (dist > kFarRange) {
        float ki = self->KI();
        if (ki >= 25 && Roll() < skill_.fireRate) {
            Axis(0, 0);
            Press("KI");
            return;
        }
        if (ki < 25 && Roll() < skill_.chargeRate) {
            Axis(0, 0);
            chargeFrames_ = 45;
            Hold("CHARGE", true);
            return;
        }
    } else if (Roll() < skill_.dashRate && self->KI() >= 20) {
        Press("TELEPORT");
        return;
    }
    // Close in.
    Axis(dx / dist, dy / dist);
}
