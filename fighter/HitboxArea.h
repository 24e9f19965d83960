// Marks a fighter's body collider: whatever touches it reaches the fighter through `parent`.
#pragma once
#include "platform/Object.h"

class BaseCharacter;

class HitboxArea : public sky::Component {
public:
    BaseCharacter* parent = nullptr;
    void Awake() override;
};
