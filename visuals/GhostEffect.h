// The after-image switch the attack and reaction states turn on and off. While on, it keeps a
// short trail of snapshots of the fighter's pose and draws them behind the fighter, fading, in
// the level's ghost colour.
#pragma once
#include <vector>

#include "platform/Object.h"
#include "platform/Renderer.h"
#include "platform/Skeleton.h"

class GhostEffect : public sky::Component {
public:
    sky::Color color{1, 1, 1, 100.0f / 255.0f};
    bool isActive = false;
    float alpha = 0;
    // Trail shape: a snapshot every `interval` seconds, each lasting `lifeTime`.
    float interval = 0.05f;
    float lifeTime = 0.25f;
    int sortingOrder = -1;

    void RunGhostFx(sky::Color c);
    void StopGhostFx();
    int TrailLength() const { return int(trail_.size()); }

    void Reflect(sky::Fields& f) override;
    void Awake() override;
    void LateUpdate() override;
    bool IsRenderable() const override { return !trail_.empty(); }
    int SortingOrder() const override { return sortingOrder; }
    void Render(sky::RenderContext& ctx) override;

private:
    struct Ghost {
        sky::PoseSnapshot pose;
        float age = 0;
    };
    sky::SkeletonAnimation* skeleton_ = nullptr;
    std::vector<Ghost> trail_;             // oldest first; a few at most, so expiring from the front is cheap
    std::vector<sky::PoseSnapshot> spare_; // snapshots of expired ghosts, reused
    std::vector<sky::Vec2> pts_;           // scratch of Render: one piece on screen
    std::vector<sky::Vertex> tris_;        // scratch of Render: one ghost's triangles
    float sinceLast_ = 0;
};
