// A beam that only grows from its start: no hits of its own; the firing state returns it.
#pragma once
#include "platform/Physics.h"
#include "skills/BaseSkill.h"

class FingerBeam : public BaseSkill {
public:
    sky::Node* startPoint = nullptr;
    sky::Node* midPoint = nullptr;
    sky::Node* endPoint = nullptr;
    float moveSpeed = 1;
    float startSprWidth = 4, midSprWidth = 4, endSprWidth = 4;
    float currentDistance = 0;
    float moveDirection = 1;
    sky::Vec2 textureScale{1, 1};
    sky::BoxCollider2D* boxCollider = nullptr;

    void StartSkill(SkillUser* owner_) override;
    void Persist(sky::StateArchive& ar);
    void Reflect(sky::Fields& f) override;
    void Update() override;

private:
    void Place();
    bool measured_ = false;
};
