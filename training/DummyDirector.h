// What the training dummy does: stand, block everything, block once it has been hit, counter,
// move away, or repeat what the player recorded for it. It steers the opponent through its state
// table in place of the AI; the AI's own fighting (the "ai" setting) needs no director.
#pragma once
#include <cstdint>
#include <vector>

#include "fighter/InputBuffer.h"
#include "opponent/DummyPilot.h"
#include "platform/Math.h"
#include "platform/StateArchive.h"
#include "training/PracticeOptions.h"

// One frame of the fight controls as the dummy is driven by them: the stick and the held buttons.
struct ControlFrame {
    enum Bit : uint8_t { ATK = 1, KI = 2, TELEPORT = 4, BLOCK = 8, CHARGE = 16 };
    float x = 0, y = 0;
    uint8_t held = 0;
    bool operator==(const ControlFrame&) const = default;
    bool Has(Bit b) const { return (held & b) != 0; }
    // This frame as the fighter's input record, presses being the buttons held now and not in `prev`.
    FighterInput ToInput(const ControlFrame& prev) const;
    // The virtual controls sampled this frame.
    static ControlFrame Sample();
};

class DummyDirector : public DummyPilot {
public:
    // Longest recording: 10 s of frames.
    static constexpr int kMaxRecordFrames = 300;
    // Frames without an attack after which "block after the first hit" lowers its guard.
    static constexpr int kGuardQuietFrames = 30;
    // Frames the dummy flies away for in the "jump" setting.
    static constexpr int kAwayFrames = 20;
    // Nearer than this, an attacking player makes the "jump" dummy leave.
    static constexpr float kAwayRange = 260;

    DummyMode mode = DummyMode::Stand;

    void Steer(NpcControl& npc) override;
    bool FollowsControls() const override;
    void Follow(NpcControl& npc) override;

    // Recording: from now on each Steer takes `live` as the dummy's controls and keeps it.
    void StartRecording();
    // Ends a recording; the dummy plays it back from then on (when anything was recorded).
    void StopRecording();
    bool recording() const { return recording_; }
    // The control frame the recording uses this step (set by the room before the dummy steps).
    ControlFrame live;
    const std::vector<ControlFrame>& recorded() const { return recorded_; }
    void SetRecorded(std::vector<ControlFrame> frames);
    // Index of the next playback frame (loops).
    size_t playbackIndex() const { return playIndex_; }
    void RestartPlayback() { playIndex_ = 0, prev_ = {}; }

    // The dummy's controls, as a player's would move it: the recording and playback feed them to
    // the dummy's input buffer, and the opponent's step follows them (Follow) with the very rules
    // the player's fighter follows.
    void Drive(NpcControl& npc, const ControlFrame& prev, const ControlFrame& now);
    // What the dummy is doing and has recorded, for the saved fight.
    void Persist(sky::StateArchive& ar);

private:
    void Block(NpcControl& npc, float seconds);
    void EndFinishedMoves(NpcControl& npc);
    bool Free(const NpcControl& npc) const;
    bool OpponentAttacking(const NpcControl& npc) const;

    bool recording_ = false;
    std::vector<ControlFrame> recorded_;
    size_t playIndex_ = 0;
    ControlFrame prev_;
    InputBuffer buffer_;
    bool guardUp_ = false;
    int quiet_ = 0;
    int away_ = 0;
};
