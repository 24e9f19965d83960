/*
 * Resolves the collider's owning character once, when the component wakes.
 */
#include "fighter/HitboxArea.h"

#include "fighter/BaseCharacter.h"
#include "platform/Assets.h"

void HitboxArea::Awake() {
    parent = GetComponentInParent<BaseCharacter>();
}

SKY_REGISTER_COMPONENT(HitboxArea);
