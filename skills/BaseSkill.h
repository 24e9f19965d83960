// Base of the skills: components on spawned effect objects that fly or grow once fired and deliver
// hits on their own. The firing state places and aims the instance, then calls StartSkill.
#pragma once
#include "platform/Object.h"

class BaseCharacter;

class BaseSkill : public sky::Component {
public:
    sky::LayerMask targetMask = 0;
    BaseCharacter* owner = nullptr;

    virtual void StartSkill(BaseCharacter* owner_);
    virtual void OwnerPushSpeed(float speed) { (void)speed; }
    virtual void OppenentPushSpeed(float speed) { (void)speed; }
    virtual bool CanHitOppenent() { return false; }
    virtual void GetDestroy() {}
};
