/*
 * Outlines the live 2D colliders on screen in a colour that tells what they belong to. Render asks
 * the physics for the list each time it draws, so no collider is remembered between frames.
 * Classify sorts a collider by the components around it, and ColorOf turns that kind into a
 * palette colour.
 */
#include "training/HitboxOverlay.h"

#include "fighter/CheckAtkCollider.h"
#include "foundation/ColourPalette.h"
#include "platform/Assets.h"
#include "platform/Physics.h"
#include "platform/Renderer.h"
#include "skills/BaseSkill.h"
#include "skills/HitboxArea.h"

SKY_REGISTER_COMPONENT(HitboxOverlay);

sky::Color HitboxOverlay::ColorOf(Kind k) {
    switch (k) {
    case Kind::Body:
        return ColourPalette::Of(ColourRole::HitBody);
    case Kind::Attack:
    case Kind::AttackConnected: // told apart by the fill
        return ColourPalette::Of(ColourRole::HitAttack);
    case Kind::Skill:
        return ColourPalette::Of(ColourRole::HitSkill);
    case Kind::Other:
        break;
    }
    return ColourPalette::Of(ColourRole::HitOther);
}

HitboxOverlay::Kind HitboxOverlay::Classify(const sky::Node* n) {
    if (!n) return Kind::Other;
    if (n->GetComponent<HitboxArea>()) return Kind::Body;
    if (auto* atk = n->GetComponent<CheckAtkCollider>())
        return atk->isChecked ? Kind::AttackConnected : Kind::Attack;
    // A skill's collider may sit on a child node, so the search climbs to the root. The body and
    // attack tests come first and win for a node under a skill.
    for (const sky::Node* p = n; p; p = p->parent())
        if (p->GetComponent<BaseSkill>()) return Kind::Skill;
    return Kind::Other;
}

void HitboxOverlay::Render(sky::RenderContext& ctx) {
    for (sky::BoxCollider2D* c : sky::Physics2D::LiveColliders()) {
        if (!c || c->IsDestroyed()) continue;
        Kind k = Classify(c->node());
        sky::Vec2 w[4];
        c->WorldCorners(w);
        sky::Vec2 s[4];
        for (int i = 0; i < 4; ++i)
            s[i] = ctx.camera.WorldToScreen({w[i].x, w[i].y, 0});
        sky::Color col = ColorOf(k);
        if (k == Kind::AttackConnected || k == Kind::Skill) {
            sky::Color fill = col;
            fill.a = k == Kind::AttackConnected ? 0.45f : 0.18f;
            ctx.r.FillQuad(s, fill);
        }
        // Drawn after the fill so the edges stay on top; (i + 1) % 4 joins corner 3 back to corner
        // 0.
        for (int i = 0; i < 4; ++i)
            ctx.r.DrawLine(s[i], s[(i + 1) % 4], k == Kind::Body ? 2.0f : 3.0f, col);
    }
}
