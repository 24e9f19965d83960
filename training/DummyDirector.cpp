/*
 * Steers the training opponent in place of its AI. Steer picks one course for the frame: while
 * recording, or in Playback with frames to play, it passes stick and button frames through Drive
 * into buffer_, which Follow then hands to the control rules. In the other modes it puts the
 * opponent into its own states directly and ends those moves itself. Recording and playback share
 * prev_, the frame before, from which new presses are worked out.
 */
#include "training/DummyDirector.h"

#include <cmath>

#include "fighter/ControlRules.h"
#include "fighter/FightActions.h"
#include "opponent/NPCBlockState.h"
#include "opponent/NPCChargeEnergyState.h"
#include "opponent/NPCCounterState.h"
#include "opponent/NPCDashState.h"
#include "opponent/NPCIdleState.h"
#include "opponent/NPCMoveState.h"
#include "opponent/NPCNormalMoveState.h"
#include "opponent/NpcControl.h"
#include "platform/Input.h"

namespace {
// The opponent's own state classes, reached through its state table.
NPCBlockState* BlockOf(NpcControl& n) {
    // The casts are unchecked, so each table entry must hold the class named here. An empty entry
    // stays null, which is why callers test the result before using it.
    return static_cast<NPCBlockState*>(n.states.block);
}
NPCMoveState* MoveOf(NpcControl& n) {
    return static_cast<NPCMoveState*>(n.states.move);
}
NPCCounterState* CounterOf(NpcControl& n) {
    return static_cast<NPCCounterState*>(n.states.counter);
}
NPCDashState* DashOf(NpcControl& n) {
    return static_cast<NPCDashState*>(n.states.dash);
}
NPCNormalMoveState* BlastOf(NpcControl& n) {
    return static_cast<NPCNormalMoveState*>(n.states.normalMove);
}
NPCChargeEnergyState* ChargeOf(NpcControl& n) {
    return static_cast<NPCChargeEnergyState*>(n.states.chargeEnergy);
}
} // namespace

ControlFrame ControlFrame::Sample() {
    ControlFrame f;
    f.x = sky::Input::GetAxis("Horizontal");
    f.y = sky::Input::GetAxis("Vertical");
    for (const FightButtonAction& b : kFightButtons)
        if (sky::Input::GetButton(b.name)) f.held |= b.bit;
    return f;
}

FighterInput ControlFrame::ToInput(const ControlFrame& prev) const {
    // The button bits are the fight's own (FightButton): ATK 1, KI 2, TELEPORT 4, BLOCK 8, CHARGE 16.
    FighterInput in;
    // The clamp keeps the scaled stick within -100 to 100, which fits int8_t; 0.8 becomes 80 and
    // 1.7 becomes 100.
    in.x = static_cast<int8_t>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, x)) * 100.0f));
    in.y = static_cast<int8_t>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, y)) * 100.0f));
    in.held = held;
    // A press is a bit that is down now and was up before: held 9 after held 1 gives pressed 8.
    in.pressed = static_cast<uint8_t>(held & ~prev.held);
    return in;
}

void DummyDirector::StartRecording() {
    recording_ = true;
    recorded_.clear();
    // With an empty previous frame, a button already down when recording starts counts as a press
    // on the first frame.
    prev_ = {};
    buffer_.Clear();
}

void DummyDirector::StopRecording() {
    // Steer also stops a recording at the length limit, so a later stop request must change
    // nothing. An empty recording leaves the mode as it was.
    if (!recording_) return;
    recording_ = false;
    RestartPlayback();
    if (!recorded_.empty()) mode = DummyMode::Playback;
}

void DummyDirector::SetRecorded(std::vector<ControlFrame> frames) {
    if (frames.size() > size_t(kMaxRecordFrames)) frames.resize(size_t(kMaxRecordFrames));
    recorded_ = std::move(frames);
    RestartPlayback();
}

bool DummyDirector::Free(const NpcControl& npc) const {
    return npc.currentState == npc.states.idle || npc.currentState == npc.states.move;
}

// A dash counts as an attack too, so the Counter and Jump modes answer the approach and not just
// the blow.
bool DummyDirector::OpponentAttacking(const NpcControl& npc) const {
    if (!npc.opponent) return false;
    switch (npc.opponent->stateID()) {
    case StateID::AtkComboStateID:
    case StateID::SuperMoveStateID:
    case StateID::DashStateID:
    case StateID::NormalMoveStateID:
    case StateID::UltimateMoveStateID:
        return true;
    default:
        return false;
    }
}

// Raises the guard only from idle or move, and never cuts short a longer one: with 0.15 left,
// asking for 0.2 gives 0.2, while 1 stays 1. Calling it each frame therefore holds the guard up.
void DummyDirector::Block(NpcControl& npc, float seconds) {
    if (!BlockOf(npc)) return;
    if (npc.currentState != BlockOf(npc)) {
        if (!Free(npc)) return;
        npc.ChangeState(BlockOf(npc));
    }
    BlockOf(npc)->blockTime = std::max(BlockOf(npc)->blockTime, seconds);
}

// The ends of the moves the director starts, where the AI would otherwise have ended them.
void DummyDirector::EndFinishedMoves(NpcControl& npc) {
    BasicState* cur = npc.currentState;
    bool done = false;
    if (cur == BlockOf(npc))
        done = BlockOf(npc)->blockTime < 0;
    else if (cur == CounterOf(npc))
        done =
            CounterOf(npc)->stateTime > (CounterOf(npc)->counterActive ? CounterOf(npc)->stateData.counterTime
                                                                       : CounterOf(npc)->stateData.endTime);
    else if (cur == DashOf(npc))
        done = DashOf(npc)->stateTime > DashOf(npc)->stateData.endTime;
    else if (cur == BlastOf(npc))
        done = BlastOf(npc)->stateTime > BlastOf(npc)->stateData.endTime;
    else if (cur == ChargeOf(npc))
        done = ChargeOf(npc)->isMaxKi;
    if (done) npc.ChangeState(npc.states.idle);
}

bool DummyDirector::FollowsControls() const {
    return recording_ || (mode == DummyMode::Playback && !recorded_.empty());
}

void DummyDirector::Follow(NpcControl& npc) {
    FollowControls(npc, buffer_);
}

void DummyDirector::Steer(NpcControl& npc) {
    // Done before the mode's own step, so a mode below can find the opponent free again in the
    // same frame.
    if (!FollowsControls()) EndFinishedMoves(npc);
    if (recording_) {
        // Drive needs the old prev_ to find the presses, so prev_ moves on only afterwards.
        Drive(npc, prev_, live);
        prev_ = live;
        recorded_.push_back(live);
        if (recorded_.size() >= size_t(kMaxRecordFrames)) StopRecording();
        return;
    }
    const bool hurt = npc.stateID() == StateID::HitNormalStateID || npc.stateID() == StateID::HitHardStateID;
    switch (mode) {
    case DummyMode::Stand:
    case DummyMode::AI: // the AI steers itself; a director left attached only stands
        break;
    case DummyMode::Block:
        Block(npc, 1);
        break;
    case DummyMode::BlockAfterFirst:
        if (hurt) {
            guardUp_ = true;
            quiet_ = 0;
        } else if (guardUp_) {
            // Counts frames in a row without an attack. Any new attack sets it back to 0, so the
            // guard outlasts the gaps within a string of blows.
            quiet_ = OpponentAttacking(npc) ? 0 : quiet_ + 1;
            if (quiet_ > kGuardQuietFrames) {
                guardUp_ = false;
                if (npc.currentState == BlockOf(npc)) npc.ChangeState(npc.states.idle);
            } else {
                Block(npc, 0.2f);
            }
        }
        break;
    case DummyMode::Counter:
        if (Free(npc) && OpponentAttacking(npc) && CounterOf(npc) && CounterOf(npc)->CanEnterState())
            npc.ChangeState(CounterOf(npc));
        break;
    case DummyMode::Jump:
        if (away_ > 0) {
            // Something else, such as a hit, took the opponent out of its move. The countdown is
            // dropped so that it doesn't force that state to idle later.
            if (npc.currentState != MoveOf(npc)) {
                away_ = 0;
            } else if (--away_ == 0) {
                MoveOf(npc)->moveDirection = {0, 0};
                npc.ChangeState(npc.states.idle);
            }
        } else if (Free(npc) && OpponentAttacking(npc) && npc.opponent && MoveOf(npc)) {
            sky::Vec3 me = npc.node()->position(), op = npc.opponent->node()->position();
            if (sky::Vec3::Distance(me, op) < kAwayRange) {
                // Jumps up and away from the other fighter, to the right when both share the same
                // x. Direction (1, 0.8) has length about 1.28 and becomes about (0.78, 0.62).
                float side = me.x >= op.x ? 1.0f : -1.0f;
                sky::Vec2 dir{side, 0.8f};
                float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
                npc.ChangeState(MoveOf(npc));
                MoveOf(npc)->moveDirection = {dir.x / len, dir.y / len};
                away_ = kAwayFrames;
            }
        }
        break;
    case DummyMode::Playback:
        if (recorded_.empty()) break;
        if (playIndex_ >= recorded_.size()) {
            playIndex_ = 0;
            // Each pass starts as the recording did: a button held in both the last and the first
            // frame is pressed anew instead of counting as still held.
            prev_ = {};
        }
        Drive(npc, prev_, recorded_[playIndex_]);
        prev_ = recorded_[playIndex_];
        ++playIndex_;
        break;
    }
}

void DummyDirector::Persist(sky::StateArchive& ar) {
    ar(mode, recording_, guardUp_, quiet_, away_);
    // The frame count goes ahead of the frames, so that loading can size recorded_ before the loop
    // below fills it. Saving and loading share this one order of fields.
    auto at = static_cast<uint32_t>(playIndex_);
    auto frames = static_cast<uint32_t>(recorded_.size());
    ar(at, frames);
    if (ar.loading()) {
        if (ar.failed() || frames > uint32_t(kMaxRecordFrames) + 1) return;
        recorded_.resize(frames);
        // The index may equal the frame count when saved just after the last frame; Steer then
        // wraps it to 0.
        playIndex_ = at;
    }
    // Field by field: a ControlFrame has padding, which must not reach the state's bytes.
    ar(prev_.x, prev_.y, prev_.held);
    for (ControlFrame& f : recorded_)
        ar(f.x, f.y, f.held);
    buffer_.Persist(ar);
}

void DummyDirector::Drive(NpcControl& npc, const ControlFrame& prev, const ControlFrame& now) {
    // Feed comes first because the stick read back below must be this frame's.
    buffer_.Feed(now.ToInput(prev));
    // The move state steers by the stick of this frame, as the player's does.
    if (NPCMoveState* move = MoveOf(npc)) move->moveDirection = {buffer_.moveX(), buffer_.moveY()};
}
