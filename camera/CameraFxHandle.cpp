/*
 * Steers a camera rig and its zoom after two fighters. SetP takes their nodes, looks up the stage
 * and sets isInitDone, without which LateUpdate returns at once. Each LateUpdate reads the
 * positions, lets the show flags collapse both points onto one fighter, has ComputeFraming choose
 * a target and a zoom, then moves part of the way there. Shakes bypass this path and go to a
 * CameraShake among the children.
 */
#include "camera/CameraFxHandle.h"

#include <cmath>

#include "foundation/AccessOptions.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Renderer.h"

namespace {
sky::Vec3 MoveTowards(sky::Vec3 cur, sky::Vec3 target, float maxDelta) {
    sky::Vec3 d = target - cur;
    float len = d.magnitude();
    // Returning the target itself when it is within reach avoids overshoot, and a zero length
    // never reaches the division.
    if (len <= maxDelta || len == 0) return target;
    return cur + d / len * maxDelta;
}
} // namespace

void CameraFxHandle::Awake() {
    SingletonMono<CameraFxHandle>::Awake();
    _trans = node();
}

void CameraFxHandle::Reflect(sky::Fields& f) {
    f("minCamWidth", minCamWidth)("mainCamera", mainCamera);
}

float CameraFxHandle::ViewAspect() {
    return sky::Renderer::kWidth / sky::Renderer::kHeight;
}

void CameraFxHandle::SetP(sky::Node* p1, sky::Node* p2) {
    mapInfo = nullptr;
    if (sky::Node* map = sky::FindNodeWithTag("MAP")) mapInfo = map->GetComponent<MapInfo>();
    _trans = node();
    targetPosition = _trans->position();
    targetOrthographicSize = kCloseSize;
    if (!mainCamera || mainCamera->IsDestroyed()) mainCamera = sky::Camera::main();
    shake = GetComponentInChildren<CameraShake>(true);
    playerP1 = p1;
    npcP2 = p2;
    showOnlyP1 = false;
    showOnlyP2 = false;
    // The height that goes with minCamWidth at the view's shape: a width of 180 at an aspect of
    // 1.5 gives 120.
    minCamHeight = minCamWidth / ViewAspect();
    isInitDone = true;
}

void CameraFxHandle::ShowP1() {
    // The two flags are never both set here; LateUpdate tests showOnlyP1 first.
    showOnlyP1 = true;
    showOnlyP2 = false;
}

void CameraFxHandle::ShowP2() {
    showOnlyP1 = false;
    showOnlyP2 = true;
}

void CameraFxHandle::ResetShow() {
    showOnlyP1 = false;
    showOnlyP2 = false;
}

void CameraFxHandle::ShakeNormal() {
    if (AccessOptions::Current().noShake) return;
    if (!shake) shake = GetComponentInChildren<CameraShake>(true);
    if (shake) shake->Shake();
}

void CameraFxHandle::ShakeShort() {
    if (AccessOptions::Current().noShake) return;
    if (!shake) shake = GetComponentInChildren<CameraShake>(true);
    if (shake) shake->ShakeShort();
}

// `size` is the half-height the camera has now, not the zoom chosen here, so the target shifts as
// the zoom eases.
CameraFxHandle::Framing CameraFxHandle::ComputeFraming(sky::Vec3 a, sky::Vec3 b, sky::Vec3 rig, float size,
                                                       float aspect, const Bounds& bounds, float minWidth,
                                                       float minHeight) {
    Framing out{};
    out.zoom = (std::fabs(a.y - b.y) > minHeight || std::fabs(a.x - b.x) > minWidth) ? kWideSize : kCloseSize;
    const float hh = size;
    const float hw = size * aspect;

    // When b has left the view, a is pinned near the edge away from b so the view reaches as far
    // towards b as it can; otherwise the view centres between the two.
    float x;
    // With hw 200, the rig and a at 0 and b at 300, x is 195: a stands 5 inside the left edge and
    // the view reaches 395.
    if (std::fabs(b.x - rig.x) > hw)
        x = a.x > b.x ? a.x - hw + 5 : a.x + hw - 5;
    else
        x = (a.x + b.x) / 2;
    float y;
    if (std::fabs(b.y - rig.y) > hh)
        y = a.y > b.y ? a.y - hh + 20 : a.y + hh - 20;
    else
        y = (a.y + b.y) / 2;

    // Keep the view inside the stage; when the view is larger than the stage the sky and right
    // limits are applied last and win.
    if (y - hh < bounds.ground - 60) y = bounds.ground - 60 + hh;
    // With ground 0, sky 200 and hh 150, the ground limit raises y to at least 90, then this one
    // lowers it to 70.
    if (y + hh > bounds.sky + 20) y = bounds.sky + 20 - hh;
    if (x - hw < bounds.left - 20) x = bounds.left - 20 + hw;
    if (x + hw > bounds.right + 20) x = bounds.right + 20 - hw;
    out.target = {x, y, -30};
    return out;
}

void CameraFxHandle::LateUpdate() {
    if (!isInitDone || !mainCamera || mainCamera->IsDestroyed()) return;
    sky::Node* p1 = playerP1.get();
    sky::Node* p2 = npcP2.get();
    // A fighter replaced mid-run (survival) leaves a dead handle until SetP is called again.
    if (!p1 && !p2) return;
    sky::Vec3 pp = p1 ? p1->position() : p2->position();
    // A missing fighter takes the other's position, so the view centres on the one left.
    sky::Vec3 np = p2 ? p2->position() : pp;
    sky::Vec3 a = pp, b = np;
    if (showOnlyP1) {
        a = pp;
        b = pp;
    } else if (showOnlyP2) {
        a = np;
        b = np;
    }
    // Without a stage the limits lie too far out to bind.
    Bounds bounds{-1e9f, 1e9f, 1e9f, -1e9f};
    if (mapInfo && !mapInfo->IsDestroyed())
        bounds = {mapInfo->left, mapInfo->right, mapInfo->sky, mapInfo->ground};
    float& size = mainCamera->orthographicSize;
    Framing fr =
        ComputeFraming(a, b, _trans->position(), size, ViewAspect(), bounds, minCamWidth, minCamHeight);
    targetOrthographicSize = fr.zoom;
    targetPosition = fr.target;
    // The clamp keeps a frame longer than a seventh of a second from overshooting the zoom.
    size = sky::Lerp(size, targetOrthographicSize, sky::Clamp01(sky::Time().deltaTime * 7));
    _trans->setPosition(MoveTowards(_trans->position(), targetPosition, 10));
}

SKY_REGISTER_COMPONENT(CameraFxHandle);
