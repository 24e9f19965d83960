#include "skills/BaseSkill.h"

#include "fighter/BaseCharacter.h"

void BaseSkill::StartSkill(BaseCharacter* owner_) {
    owner = owner_;
    targetMask = sky::LayerBit(node()->layer) | (owner ? owner->opMask : 0u);
}
