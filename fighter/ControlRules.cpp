#include "fighter/ControlRules.h"

#include <utility>

#include "fighter/FighterControl.h"
#include "fighter/InputBuffer.h"
#include "fighter/states/AttackStates.h"
#include "fighter/states/LocomotionStates.h"
#include "fighter/states/SpecialMoveStates.h"

namespace {

bool Go(FighterControl& f, BasicState* s) {
    f.ChangeState(s);
    return true;
}

// The press of `b` starts `s` when the state lets it in.
bool Start(FighterControl& f, InputBuffer& in, FightButton b, BasicState* s) {
    if (!s || !in.Pressed(b) || !s->CanEnterState()) return false;
    in.Use(b);
    return Go(f, s);
}

// CHARGE with a second button makes the move that needs both: the strong attack, the ultimate or
// the counter, without a frame of charging in between (which, on a full bar, would transform
// instead). CHARGE may be held already (charging, or held through another move), or the two
// presses may come up to InputBuffer::kChordFrames frames apart in either order.
bool ChordOf(const InputBuffer& in, FightButton b) {
    return in.Pressed(b) &&
           (in.Held(kButtonCharge) || in.Followed(kButtonCharge, b) || in.Followed(b, kButtonCharge));
}

bool Chord(FighterControl& f, InputBuffer& in) {
    auto& s = f.states;
    const std::pair<FightButton, BasicState*> chords[] = {
        {kButtonBlock, s.counter}, {kButtonKi, s.ultimateMove}, {kButtonAttack, s.superMove}};
    for (auto [b, move] : chords)
        if (ChordOf(in, b) && Start(f, in, b, move)) {
            in.Use(kButtonCharge);
            return true;
        }
    return false;
}

// CHARGE pressed or held: charging starts, but not while the press is so fresh that the second
// button of a chord may still come (a tap of CHARGE charges once that moment has passed, as a
// tap did at once before). True when CHARGE decided the frame.
bool Charging(FighterControl& f, const InputBuffer& in) {
    const int age = in.Age(kButtonCharge);
    if (age > 0 && age <= InputBuffer::kChordFrames) return true;
    if (!in.Held(kButtonCharge) && age != InputBuffer::kChordFrames + 1) return false;
    Go(f, f.states.chargeEnergy);
    return true;
}

// A plain move pressed a moment before CHARGE becomes the move that needs both, while it has
// done nothing yet that cannot be taken back: `press` started `plain`, CHARGE came up to
// InputBuffer::kChordFrames frames after it, and `refund` is the energy the plain move took.
bool LateCharge(FighterControl& f, InputBuffer& in, FightButton press, BasicState* chord, float refund = 0) {
    if (!chord || !in.Followed(press, kButtonCharge)) return false;
    f.SetKI(f.KI() + refund);
    if (!chord->CanEnterState()) {
        f.SetKI(f.KI() - refund);
        return false;
    }
    in.Use(kButtonCharge);
    return Go(f, chord);
}

bool Teleport(FighterControl& f, InputBuffer& in) {
    if (!in.Pressed(kButtonTeleport)) return false;
    if (Start(f, in, kButtonTeleport, f.states.dash)) return true;
    in.Use(kButtonTeleport);
    auto* dash = static_cast<DashStateBase*>(f.states.dash);
    bool target = f.opponent && f.opponent->canBeDashAtk;
    f.MoveRefused(!target || !dash ? kNoTargetCue : kNoKiCue);
    return false;
}

// Standing or flying: anything may start.
void FreeToAct(FighterControl& f, InputBuffer& in) {
    auto& s = f.states;
    if (Chord(f, in)) return;
    if (in.Held(kButtonBlock)) {
        Go(f, s.block);
        return;
    }
    if (Charging(f, in)) return;
    if (Start(f, in, kButtonKi, s.normalMove) || Start(f, in, kButtonAttack, s.atkCombo[0]) ||
        Teleport(f, in))
        return;
    if (in.stickHeld() && f.currentState != s.move) Go(f, s.move);
    if (!in.stickHeld() && f.currentState == s.move) Go(f, s.idle);
}

void Combo(FighterControl& f, InputBuffer& in, AtkComboStateBase& step) {
    auto& s = f.states;
    if (step.comboIndex == 0 && !step.hitOpponent && !step.hitBlocked &&
        LateCharge(f, in, kButtonAttack, s.superMove))
        return;
    const bool open = step.stateTime > step.stateData.changeTime;
    // The next step takes a press from its change time on, the step's last frame included.
    if (open && step.comboIndex < 3 && Start(f, in, kButtonAttack, s.atkCombo[size_t(step.comboIndex + 1)]))
        return;
    if (step.stateTime > step.stateData.endTime) {
        Go(f, in.stickHeld() ? s.move : s.idle);
        return;
    }
    if (!open || step.comboIndex < 3) return;
    if (Chord(f, in)) return;
    if (in.Held(kButtonBlock)) {
        Go(f, s.block);
        return;
    }
    if (Charging(f, in)) return;
    Start(f, in, kButtonKi, s.normalMove);
}

void Charge(FighterControl& f, InputBuffer& in, ChargeEnergyStateBase& charge) {
    auto& s = f.states;
    if (Start(f, in, kButtonBlock, s.counter) || Start(f, in, kButtonKi, s.ultimateMove) ||
        Start(f, in, kButtonAttack, s.superMove))
        return;
    if (!in.Held(kButtonCharge) && (charge.waitTime < 0 || charge.isMaxKi)) Go(f, s.idle);
}

void Counter(FighterControl& f, InputBuffer& in, CounterStateBase& counter) {
    auto& s = f.states;
    if (counter.counterActive) {
        if (counter.stateTime > counter.stateData.counterTime) Go(f, s.idle);
        return;
    }
    if (counter.stateTime > counter.stateData.endTime) Go(f, in.Held(kButtonBlock) ? s.block : s.idle);
}

void Dash(FighterControl& f, InputBuffer& in, DashStateBase& dash) {
    if (dash.stateTime > dash.stateData.endTime) {
        Go(f, f.states.idle);
        return;
    }
    if (dash.stateTime > dash.stateData.changeTime && in.Pressed(kButtonTeleport) && dash.CanEnterState()) {
        in.Use(kButtonTeleport);
        dash.ChainDash();
    }
}

} // namespace

void FollowControls(FighterControl& f, InputBuffer& in) {
    BasicState* cur = f.currentState;
    if (!cur) return;
    auto& s = f.states;
    if (cur == s.idle || cur == s.move) return FreeToAct(f, in);
    if (cur == s.block) {
        // BLOCK a moment before CHARGE: the counter (the guard's press is not spent by guarding).
        if (in.Followed(kButtonBlock, kButtonCharge) && Start(f, in, kButtonBlock, s.counter)) {
            in.Use(kButtonCharge);
            return;
        }
        // Let go of the guard: whatever was pressed meanwhile starts now, else back to standing.
        if (in.Held(kButtonBlock)) return;
        FreeToAct(f, in);
        if (f.currentState == s.block) Go(f, in.stickHeld() ? s.move : s.idle);
        return;
    }
    for (BasicState* step : s.atkCombo)
        if (step && cur == step) return Combo(f, in, *static_cast<AtkComboStateBase*>(step));
    if (cur == s.chargeEnergy) return Charge(f, in, *static_cast<ChargeEnergyStateBase*>(cur));
    if (cur == s.counter) return Counter(f, in, *static_cast<CounterStateBase*>(cur));
    if (cur == s.dash) return Dash(f, in, *static_cast<DashStateBase*>(cur));
    // The moves that run their course end as the shared states end them, whoever drives the
    // fighter (the opponent's own states would wait for its AI, which a piloted dummy does not hear).
    if (cur == s.superMove)
        return static_cast<SuperMoveStateBase*>(cur)->SuperMoveStateBase::CheckNextState();
    if (cur == s.normalMove) {
        auto* blast = static_cast<NormalMoveStateBase*>(cur);
        if (!blast->isSpawnProjectile &&
            LateCharge(f, in, kButtonKi, s.ultimateMove, blast->stateData.kiCost))
            return;
        return blast->NormalMoveStateBase::CheckNextState();
    }
    if (cur == s.ultimateMove)
        return static_cast<UltimateMoveStateBase*>(cur)->UltimateMoveStateBase::CheckNextState();
    cur->CheckNextState();
}
