/*
 * Looks up the SkillUser above the collider once, on Awake; the skills pass over an area whose
 * parent is null when dealing hits.
 */
#include "skills/HitboxArea.h"

#include "skills/SkillUser.h"
#include "platform/Assets.h"

void HitboxArea::Awake() {
    parent = GetComponentInParent<SkillUser>();
}

SKY_REGISTER_COMPONENT(HitboxArea);
