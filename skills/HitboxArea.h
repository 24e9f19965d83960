// Marks a fighter's body collider: a skill that touches it reaches the fighter through `parent`.
#pragma once
#include "platform/Object.h"

class SkillUser;

class HitboxArea : public sky::Component {
public:
    SkillUser* parent = nullptr;
    void Awake() override;
};
