// Draws every collider of the fight as outlines in world space, so they follow the camera: the
// fighters' bodies (where they can be hit), a melee attack's collider while it is armed (filled
// once it has connected), and every blast's and beam's collider. Off unless the training room or
// the debug setting turns it on.
#pragma once
#include "platform/Object.h"

class HitboxOverlay : public sky::Component {
public:
    enum class Kind { Body, Attack, AttackConnected, Skill, Other };
    bool shown = false;

    static sky::Color ColorOf(Kind k);
    // What a collider is, from the components on its node and above.
    static Kind Classify(const sky::Node* n);

    bool IsRenderable() const override { return shown; }
    int SortingOrder() const override { return 29000; }
    void Render(sky::RenderContext& ctx) override;
};
