/*
 * Records poses of the fighter's skeleton at intervals and draws them as fading silhouettes. Awake
 * finds the skeleton, RunGhostFx and StopGhostFx switch the recording, LateUpdate ages, expires
 * and adds ghosts, and Render draws what is left in the trail.
 */
#include "visuals/GhostEffect.h"

#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Renderer.h"

void GhostEffect::Reflect(sky::Fields& f) {
    f("color", color)("interval", interval)("lifeTime", lifeTime)("sortingOrder", sortingOrder);
}

// Climbs to the topmost node before searching down, so this component need not sit above the
// skeleton.
void GhostEffect::Awake() {
    sky::Node* root = node();
    while (root->parent())
        root = root->parent();
    skeleton_ = root->GetComponentInChildren<sky::SkeletonAnimation>(true);
}

// Colour and alpha are shared by the whole trail, so ghosts still fading from an earlier run
// change colour too.
void GhostEffect::RunGhostFx(sky::Color c) {
    color = c;
    alpha = c.a;
    isActive = true;
}

// Stops new snapshots only; LateUpdate goes on ageing the existing ghosts until they expire.
void GhostEffect::StopGhostFx() {
    isActive = false;
}

void GhostEffect::LateUpdate() {
    float dt = sky::Time().deltaTime;
    for (Ghost& g : trail_)
        g.age += dt;
    size_t expired = 0;
    // Ghosts are stored oldest first, so the scan can stop at the first one still alive.
    while (expired < trail_.size() && trail_[expired].age >= lifeTime)
        spare_.push_back(std::move(trail_[expired++].pose)); // keeps its storage for the next snapshot
    trail_.erase(trail_.begin(), trail_.begin() + static_cast<std::ptrdiff_t>(expired));
    if (!isActive || !skeleton_) return;
    sinceLast_ += dt;
    // An empty trail gets its snapshot at once. Otherwise, with interval 0.05 and frames of 0.02
    // s, the third frame (0.06) takes one, and the extra 0.01 is dropped.
    if (sinceLast_ >= interval || trail_.empty()) {
        sinceLast_ = 0;
        Ghost& g = trail_.emplace_back();
        if (!spare_.empty()) {
            g.pose = std::move(spare_.back());
            spare_.pop_back();
        }
        skeleton_->CapturePose(g.pose);
    }
}

void GhostEffect::Render(sky::RenderContext& ctx) {
    // A ghost is one colour throughout, so all its pieces go in one draw: where pieces overlap the
    // colour is still blended once per piece, as when each piece was drawn alone.
    for (const Ghost& g : trail_) {
        // At age 0.1 of lifeTime 0.25 the fade is 0.6; a lifeTime of zero gives 0 instead of
        // dividing by it.
        float fade = lifeTime > 0 ? 1.0f - g.age / lifeTime : 0.0f;
        sky::Color c = color.WithAlpha(alpha * fade);
        if (c.a <= 0) continue;
        tris_.clear();
        for (const sky::PosePiece& piece : g.pose) {
            // Fewer than three points enclose no area.
            if (piece.size() < 3) continue;
            pts_.clear();
            for (size_t i = 0; i < piece.size(); ++i) {
                sky::Vec2 p = piece.Point(i);
                pts_.push_back(ctx.camera.WorldToScreen({p.x, p.y, 0}));
            }
            sky::Renderer::AppendPolygon(tris_, pts_, c);
        }
        if (!tris_.empty()) ctx.r.DrawTriangles(tris_);
    }
}

SKY_REGISTER_COMPONENT(GhostEffect);
