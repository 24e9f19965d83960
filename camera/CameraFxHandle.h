// The battle camera rig: keeps both fighters in view inside the stage, zooms between a close and a
// wide size, frames one fighter alone for the end-of-fight announcements and forwards shakes.
#pragma once
#include "camera/CameraShake.h"
#include "foundation/MapInfo.h"
#include "foundation/SingletonMono.h"
#include "platform/Camera.h"
#include "platform/Object.h"

class CameraFxHandle : public SingletonMono<CameraFxHandle> {
public:
    static constexpr float kCloseSize = 130;
    static constexpr float kWideSize = 175;

    sky::Camera* mainCamera = nullptr;
    CameraShake* shake = nullptr;
    sky::Node* _trans = nullptr;
    sky::Ref<sky::Node> playerP1, npcP2;
    bool isInitDone = false;
    float minCamHeight = 0;
    float minCamWidth = 180;
    MapInfo* mapInfo = nullptr;
    sky::Vec3 targetPosition{};
    float targetOrthographicSize = kCloseSize;
    bool showOnlyP1 = false;
    bool showOnlyP2 = false;

    void SetP(sky::Node* p1, sky::Node* p2);
    void ShowP1();
    void ShowP2();
    void ResetShow();
    void ShakeNormal();
    void ShakeShort();

    // The stage rectangle the view is kept within (with margins).
    struct Bounds {
        float left, right, sky, ground;
    };
    struct Framing {
        sky::Vec3 target;
        float zoom;
    };
    // One frame's framing decision: a and b are the framed points, rig the rig's position, size the
    // camera's current half-height and aspect the view's width / height.
    static Framing ComputeFraming(sky::Vec3 a, sky::Vec3 b, sky::Vec3 rig, float size, float aspect,
                                  const Bounds& bounds, float minWidth, float minHeight);
    // Width over height of the view. The renderer letterboxes to a fixed logical screen, so the
    // visible world always has that shape whatever the window's pixels are.
    static float ViewAspect();

    void Reflect(sky::Fields& f) override;
    void Awake() override;
    void LateUpdate() override;
};
