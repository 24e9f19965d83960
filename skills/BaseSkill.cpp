/*
 * Records who fired a skill and works out which layers its casts can touch.
 */
#include "skills/BaseSkill.h"

#include "skills/SkillUser.h"

void BaseSkill::StartSkill(SkillUser* owner_) {
    owner = owner_;
    // The skill's own layer is included so that skills sharing it can meet each other. Without an
    // owner it is the only layer in the mask.
    targetMask = sky::LayerBit(node()->layer) | (owner ? owner->OpponentMask() : 0u);
}
