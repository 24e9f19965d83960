// Base of the skills: components on spawned effect objects that fly or grow once fired and deliver
// hits on their own. The firing state places and aims the instance, then calls StartSkill.
#pragma once
#include "platform/Object.h"
#include "platform/StateArchive.h"

class SkillUser;

class BaseSkill : public sky::Component {
public:
    sky::LayerMask targetMask = 0;
    SkillUser* owner = nullptr;

    virtual void StartSkill(SkillUser* owner_);
    virtual void OwnerPushSpeed(float speed) { (void)speed; }
    virtual void OpponentPushSpeed(float speed) { (void)speed; }
    virtual bool CanHitOpponent() { return false; }
    virtual void GetDestroy() {}
};
