// Steers the opponent in place of its AI: the training room's dummy settings and its recorded
// playback. While a pilot is set the AI still runs its bookkeeping but may only end a hit reaction
// (back to idle) or claim a win; every other order of the AI is dropped, and the pilot ends the
// moves it starts.
#pragma once

class NpcControl;

class DummyPilot {
public:
    virtual ~DummyPilot() = default;
    // Once per opponent frame step, before its state runs.
    virtual void Steer(NpcControl& npc) = 0;
    // True while the pilot drives the dummy with controls, as a player's fighter is driven: the
    // opponent then calls Follow after its state's frame step in place of the state's own test.
    virtual bool FollowsControls() const { return false; }
    virtual void Follow(NpcControl& npc) { (void)npc; }
};
