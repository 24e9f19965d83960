// What a skill asks of the fighter that fires it and does to the fighter it strikes. Fighters
// implement it; skills know nothing else of them.
#pragma once
#include "foundation/HitData.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "visuals/FighterBody.h"

class BaseSkill;
class FighterEffectSpawner;

class SkillUser : public FighterBody {
public:
    // The layers of the other fighter's bodies and skills.
    virtual sky::LayerMask OpponentMask() const = 0;
    // First record of the current level with this index; nullptr when none.
    virtual const HitData* GetHitData(HitDataIndexName index) const = 0;
    // Where hit sparks come from; nullptr when the fighter has none or is gone.
    virtual FighterEffectSpawner* Effects() const = 0;
    // A skill struck this fighter at `position`.
    virtual void OnGetHit(const HitData& hit, sky::Vec3 position) = 0;
    // The fighter's own ultimate beam reports back: it ended, met another beam, or was pushed back.
    // Heard only while the fighter is still in its ultimate move.
    virtual void OnUltimateBeamReport(bool end, bool struggle, bool lost) = 0;
    // Charging its own ultimate, the beam not out yet: a beam that reaches the fighter now is held
    // by its aura until its own beam comes out to meet it (the two then lock in a struggle).
    virtual bool ChargingUltimate() const { return false; }
    // The fighter's ultimate beam while it is out; nullptr otherwise.
    virtual BaseSkill* UltimateBeam() const { return nullptr; }
    // The fight's clock in seconds (saved with the fight).
    virtual double FightTime() const = 0;
    // True once the fighter's component is being destroyed.
    virtual bool IsGone() const = 0;
};
