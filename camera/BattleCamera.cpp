#include "camera/BattleCamera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/AccessOptions.h"
#include "foundation/ColourPalette.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Renderer.h"

namespace {
sky::Vec3 MoveTowards(sky::Vec3 cur, sky::Vec3 target, float maxDelta) {
    sky::Vec3 d = target - cur;
    float len = d.magnitude();
    if (len <= maxDelta || len == 0) return target;
    return cur + d / len * maxDelta;
}
} // namespace

void BattleCamera::Awake() {
    SingletonMono<BattleCamera>::Awake();
    ownNode = node();
    // The markers wear the sides' colours of the player's colour mode.
    if (const ColourMode mode = ColourPalette::Current(); mode != ColourMode::Normal) {
        p1Color = ColourPalette::Of(ColourRole::Player1, mode);
        p2Color = ColourPalette::Of(ColourRole::Player2, mode);
    }
}

void BattleCamera::Reflect(sky::Fields& f) {
    f("minCamWidth", minCamWidth)("mainCamera", mainCamera)("bodyHalf", bodyHalf);
}

float BattleCamera::ViewAspect() {
    return sky::Renderer::Width() / sky::Renderer::Height();
}

void BattleCamera::SetP(sky::Node* p1, sky::Node* p2) {
    mapInfo = nullptr;
    if (sky::Node* map = sky::FindNodeWithTag("MAP")) mapInfo = map->GetComponent<MapInfo>();
    ownNode = node();
    targetPosition = ownNode->position();
    targetOrthographicSize = kCloseSize;
    if (!mainCamera || mainCamera->IsDestroyed()) mainCamera = sky::Camera::main();
    shake = GetComponentInChildren<CameraShake>(true);
    playerP1 = p1;
    npcP2 = p2;
    showOnlyP1 = false;
    showOnlyP2 = false;
    minCamHeight = minCamWidth / ViewAspect();
    // The first framing after setup snaps; a later one (a survival exchange) glides from where it is.
    if (!isInitDone) snapNext_ = true;
    isInitDone = true;
}

void BattleCamera::ShowP1() {
    showOnlyP1 = true;
    showOnlyP2 = false;
}

void BattleCamera::ShowP2() {
    showOnlyP1 = false;
    showOnlyP2 = true;
}

void BattleCamera::ResetShow() {
    showOnlyP1 = false;
    showOnlyP2 = false;
}

void BattleCamera::ShakeNormal() {
    if (AccessOptions::Current().noShake) return;
    if (!shake) shake = GetComponentInChildren<CameraShake>(true);
    if (shake) shake->Shake();
}

void BattleCamera::ShakeShort() {
    if (AccessOptions::Current().noShake) return;
    if (!shake) shake = GetComponentInChildren<CameraShake>(true);
    if (shake) shake->ShakeShort();
}

float BattleCamera::BaseZoom(sky::Vec3 a, sky::Vec3 b, float minWidth, float minHeight) {
    return (std::fabs(a.y - b.y) > minHeight || std::fabs(a.x - b.x) > minWidth) ? kWideSize : kCloseSize;
}

framing::Stage BattleCamera::StageBounds() const {
    if (mapInfo && !mapInfo->IsDestroyed())
        return {mapInfo->left, mapInfo->right, mapInfo->sky, mapInfo->ground};
    return {};
}

BattleCamera::Framing BattleCamera::ComputeFraming(sky::Vec3 a, sky::Vec3 b, sky::Vec3 rig,
                                                   float aspect) const {
    const framing::Stage stage = StageBounds();
    const framing::Body ba{a.xy(), bodyHalf}, bb{b.xy(), bodyHalf};
    const float minSize = BaseZoom(a, b, minCamWidth, minCamHeight);
    // Without stage bounds (a camera under test) the framing may zoom as far as the bodies need.
    const float maxSize = mapInfo ? std::max(minSize, framing::MaxSize(stage, aspect, safeArea)) : 1e5f;
    const framing::View v = framing::Frame(ba, bb, minSize, maxSize, aspect, stage, safeArea);
    // The rig travels at a limited speed: until it arrives, the zoom also covers the bodies from where
    // the rig is, so they stay in view on the way.
    const float zoom =
        std::max(v.size, framing::SizeToFitAt(rig.xy(), ba, bb, v.size, maxSize, aspect, safeArea));
    return {{v.centre.x, v.centre.y, -30}, zoom};
}

framing::WorldRect BattleCamera::CurrentView() const {
    if (!mainCamera || mainCamera->IsDestroyed()) return {0, 0, 0, 0};
    const sky::CameraView v = mainCamera->view();
    return framing::Extent({v.center, v.orthoSize}, ViewAspect());
}

void BattleCamera::LateUpdate() {
    if (!isInitDone || !mainCamera || mainCamera->IsDestroyed()) return;
    sky::Node* p1 = playerP1.get();
    sky::Node* p2 = npcP2.get();
    // A fighter replaced mid-run (survival) leaves a dead handle until SetP is called again.
    if (!p1 && !p2) return;
    sky::Vec3 pp = p1 ? p1->position() : p2->position();
    sky::Vec3 np = p2 ? p2->position() : pp;
    sky::Vec3 a = pp, b = np;
    if (showOnlyP1) {
        a = pp;
        b = pp;
    } else if (showOnlyP2) {
        a = np;
        b = np;
    }
    float& size = mainCamera->orthographicSize;
    Framing fr = ComputeFraming(a, b, ownNode->position(), ViewAspect());
    targetOrthographicSize = fr.zoom;
    targetPosition = fr.target;
    if (snapNext_) {
        // The first framing of a battle happens behind the loading cover: start where it wants to be.
        snapNext_ = false;
        size = targetOrthographicSize;
        ownNode->setPosition(targetPosition);
        return;
    }
    size = sky::Lerp(size, targetOrthographicSize, sky::Clamp01(sky::Time().deltaTime * 7));
    ownNode->setPosition(MoveTowards(ownNode->position(), targetPosition, 10));
}

namespace {

// A triangle at the edge of the visible area pointing towards a fighter outside it, with a dot in
// the side's colour behind it.
void DrawEdgeMarker(sky::Renderer& r, sky::Vec2 from, sky::Vec2 towards, sky::Color color) {
    sky::Vec2 d = towards - from;
    const float len = d.magnitude();
    if (len < 1e-3f) return;
    d = d / len;
    const sky::Vec2 side{-d.y, d.x};
    const sky::Vec2 tip = from + d * 22.0f;
    const std::vector<sky::Vec2> tri = {tip, from - d * 6.0f + side * 16.0f, from - d * 6.0f - side * 16.0f};
    r.FillCircle(from - d * 10.0f, 15, sky::Color{0, 0, 0, 0.45f});
    r.FillPolygon(tri, color);
    r.FillCircle(from - d * 10.0f, 9, color);
}

} // namespace

std::vector<BattleCamera::EdgeMarker> BattleCamera::EdgeMarkers(const sky::CameraView& view) const {
    // Screen rectangle (y down) inside which the markers stand: the safe area, inset a little.
    const framing::ScreenRect a = safeArea.area;
    const float W = sky::Renderer::Width(), H = sky::Renderer::Height();
    const float inset = 34;
    const float x0 = a.x0 * W + inset, x1 = a.x1 * W - inset;
    const float y0 = (1 - a.y1) * H + inset, y1 = (1 - a.y0) * H - inset;
    const sky::Vec2 mid{(x0 + x1) / 2, (y0 + y1) / 2};
    const float hpx = bodyHalf.x * view.unitsToPixels(), vpx = bodyHalf.y * view.unitsToPixels();
    std::vector<EdgeMarker> out;
    auto mark = [&](sky::Node* n, sky::Color color) {
        if (!n || !n->activeInHierarchy()) return;
        const sky::Vec2 p = view.WorldToScreen(n->position());
        // Only a fighter whose body is wholly off the screen needs pointing at.
        if (p.x + hpx >= 0 && p.x - hpx <= W && p.y + vpx >= 0 && p.y - vpx <= H) return;
        // Where the line from the middle of the free screen towards the fighter leaves the marker box.
        const sky::Vec2 d = p - mid;
        float t = 1;
        if (std::fabs(d.x) > 1e-3f) t = std::min(t, ((d.x > 0 ? x1 : x0) - mid.x) / d.x);
        if (std::fabs(d.y) > 1e-3f) t = std::min(t, ((d.y > 0 ? y1 : y0) - mid.y) / d.y);
        out.push_back({mid + d * t, p, color});
    };
    mark(playerP1.get(), p1Color);
    mark(npcP2.get(), p2Color);
    return out;
}

void BattleCamera::Render(sky::RenderContext& ctx) {
    for (const EdgeMarker& m : EdgeMarkers(ctx.camera))
        DrawEdgeMarker(ctx.r, m.at, m.towards, m.color);
}

SKY_REGISTER_COMPONENT_AS(BattleCamera, "CameraFxHandle");
