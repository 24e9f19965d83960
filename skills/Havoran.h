// The ultimate energy beam: grows from its owner along its right axis, deals five repeated hits
// and a final hit to a fighter in its box, swallows blasts, and can lock with the other fighter's
// beam in a pushing contest (the beam struggle) that the faster beam wins.
#pragma once
#include <vector>

#include "foundation/HitData.h"
#include "platform/Physics.h"
#include "skills/BaseSkill.h"

namespace sky {
class SpawnPool;
}

class Havoran : public BaseSkill {
public:
    sky::Node* ownNode = nullptr;
    float height = 20;
    sky::Node* startPoint = nullptr;
    sky::Node* midPoint = nullptr;
    sky::Node* endPoint = nullptr;
    float moveSpeed = 1;
    float currentSpeed = 0;
    float oppSpeed = 0;
    float startSprWidth = 4, midSprWidth = 4, endSprWidth = 4;
    float currentDistance = 0;
    float moveDirection = 1;
    HitData hitNormal;
    HitData hitData;
    float lastHitTime = 0;
    int hitTime = 0;
    bool isCheckHitKiBeam = false;
    bool canHitOp = false;
    bool isEndSkill = false;
    sky::Vec2 textureScale{1, 1};
    sky::BoxCollider2D* boxCollider = nullptr;
    // Look of the beam: a glowing band of this colour (the owner's energy colour when white).
    sky::Color color = sky::Color::white();

    void StartSkill(SkillUser* owner_) override;
    void OwnerPushSpeed(float speed) override { currentSpeed += speed; }
    void OpponentPushSpeed(float speed) override { oppSpeed = speed; }
    bool CanHitOpponent() override;
    // The beam's length, speeds, hits and struggle, for a saved fight.
    void Persist(sky::StateArchive& ar);
    // The beam this one is locked with, saved as its place in `pool` (the pool both beams come
    // from); restored after every beam's own values, so the link finds the other beam restored.
    void PersistLock(sky::StateArchive& ar, const sky::SpawnPool* pool);

    void Reflect(sky::Fields& f) override;
    void OnEnable() override;
    void Update() override;
    bool IsRenderable() const override { return startPoint && endPoint; }
    int SortingOrder() const override { return 18; }
    void Render(sky::RenderContext& ctx) override;

private:
    void Measure();
    void ResetBeam();
    void Grow();
    void CheckHits();
    void Report(bool end, bool struggle, bool lost);
    void PlacePieces(float endDistance);
    bool IsOwnNode(const sky::Node* n) const;
    void MeetHalfway(Havoran* other);
    // The two beams lock in a struggle: each pushes the other from now on until one gives way.
    void LockWith(Havoran* other);
    bool Live() const;
    sky::Ref<Havoran> locked_; // the beam this one struggles with
    bool measured_ = false;
    bool lost_ = false;
    // The lists of the two casts, kept between frames (the hits may call back into another beam).
    std::vector<sky::RaycastHit2D> hits_, probe_;
    sky::Color drawColor_ = sky::Color::white();
};
