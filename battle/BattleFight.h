// The fight of a loaded battle as a value: saves and restores everything a fight frame reads and
// writes, steps a frame with both players' input, and hashes the whole state by parts. The battle
// driver owns it for the life of the battle scene.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/FightState.h"
#include "platform/StateArchive.h"

class InGameManager;
class FighterControl;

class BattleFight final : public Fight {
public:
    explicit BattleFight(InGameManager& battle);
    ~BattleFight() override;
    BattleFight(const BattleFight&) = delete;
    BattleFight& operator=(const BattleFight&) = delete;

    using Fight::Save;
    void Save(FightState& into) const override;
    bool Restore(const FightState& from) override;
    void Step(const FrameInput& input) override;
    uint64_t Hash() const override;
    int64_t Frame() const override;

    // The input Step handed in for the frame now running (none: the fighters read their devices).
    const FighterInput* Supplied(int side) const {
        return supplied_ ? &supplied_->player[static_cast<size_t>(side & 1)] : nullptr;
    }
    // What each side read in the frame that ran last (for recordings and the net layer).
    FrameInput lastInput;

    // A part of the fight kept by a layer above the battle (the training room's dummy and helpers):
    // saved after the fight's own parts under `name` while it is registered. Register it before
    // the fight is first saved (a state saved with other parts is refused).
    using PartPersist = std::function<void(sky::StateArchive&)>;
    int AddPart(std::string name, PartPersist persist);
    void RemovePart(int id);

private:
    // Walks every part in one order; `parts` is filled when saving.
    bool Walk(sky::StateArchive& ar, FightState* parts) const;

    struct ExtraPart {
        int id;
        std::string name;
        PartPersist persist;
    };
    std::vector<ExtraPart> extras_;
    int nextPartId_ = 1;
    InGameManager& battle_;
    std::optional<FrameInput> supplied_;
    mutable FightState scratch_; // Hash's copy, kept so hashing allocates nothing
};
