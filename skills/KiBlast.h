// The energy blast of the normal move: flies straight along its right axis, strikes the first
// collider of its mask (a fighter's body, another blast, a beam) and returns to the pool.
#pragma once
#include <vector>

#include "foundation/HitData.h"
#include "platform/Physics.h"
#include "skills/BaseSkill.h"

class KiBlast : public BaseSkill {
public:
    float moveSpeed = 500;
    float lifeTime = 5;
    sky::Node* ownNode = nullptr;
    bool isCollider = false;
    HitData hitData;
    // Look of the blast when its template carries no sprite: a glowing ball.
    float radius = 6;
    sky::Color color{0.5f, 0.8f, 1, 1};

    void StartSkill(SkillUser* owner_) override;
    void GetDestroy() override;
    // What the blast carries, for a saved fight (its place is the pool's; its owner the fight's).
    void Persist(sky::StateArchive& ar) {
        ar(isCollider, color, targetMask);
        hitData.Persist(ar);
    }

    void Reflect(sky::Fields& f) override;
    void Start() override { ownNode = node(); }
    void OnSpawned() override;
    void OnDespawned() override;
    void Update() override;
    bool IsRenderable() const override { return radius > 0; }
    int SortingOrder() const override { return 20; }
    void Render(sky::RenderContext& ctx) override;

protected:
    // The record the blast delivers, taken from its owner's level.
    virtual HitDataIndexName HitIndex() const { return HitDataIndexName::NORMAL_MOVE; }

private:
    void ReturnToPool();
    std::vector<sky::RaycastHit2D> hits_; // kept between frames
};
