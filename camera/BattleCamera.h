// The battle camera rig: keeps both fighters' whole bodies in the visible part of the screen (below
// the HUD, clear of the thumb controls), zooms from the close size out as far as the stage needs,
// frames one fighter alone for the end-of-fight announcements, marks a fighter who is out of view
// at the screen's edge, and forwards shakes.
#pragma once
#include "camera/CameraFraming.h"
#include "camera/CameraShake.h"
#include "foundation/MapInfo.h"
#include "foundation/SingletonMono.h"
#include "platform/Camera.h"
#include "platform/Object.h"
#include "platform/Renderer.h"

class BattleCamera : public SingletonMono<BattleCamera> {
public:
    static constexpr float kCloseSize = 130;
    static constexpr float kWideSize = 175;

    sky::Camera* mainCamera = nullptr;
    CameraShake* shake = nullptr;
    sky::Node* ownNode = nullptr;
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

    // Half extents of a fighter's drawn body around its position (hair and feet included).
    sky::Vec2 bodyHalf{32, 48};
    // Edge-marker colours of the two sides, as on their HUD panels.
    sky::Color p1Color{0.3f, 0.7f, 1.0f, 1};
    sky::Color p2Color{1.0f, 0.35f, 0.3f, 1};

    // The part of the screen the fighters may occupy; the battle HUD sets it when its panels and
    // controls appear or go.
    void SetSafeArea(const framing::SafeArea& area) { safeArea = area; }
    const framing::SafeArea& GetSafeArea() const { return safeArea; }

    // The smallest zoom of the framing: the close size while the fighters are within
    // minWidth horizontally and minHeight vertically, the wide size beyond.
    static float BaseZoom(sky::Vec3 a, sky::Vec3 b, float minWidth, float minHeight);
    // One frame's framing decision for the two framed points: the rig's target and the zoom target.
    struct Framing {
        sky::Vec3 target;
        float zoom;
    };
    Framing ComputeFraming(sky::Vec3 a, sky::Vec3 b, sky::Vec3 rig, float aspect) const;
    // Width over height of the view. The renderer letterboxes to a fixed logical screen, so the
    // visible world always has that shape whatever the window's pixels are.
    static float ViewAspect();
    // What the camera shows now, world units (left, bottom, right, top).
    framing::WorldRect CurrentView() const;

    // A marker at the edge of the free screen pointing at a fighter whose body is wholly out of view.
    struct EdgeMarker {
        sky::Vec2 at;      // screen point (y down) where the marker stands
        sky::Vec2 towards; // screen point of the fighter
        sky::Color color;
    };
    std::vector<EdgeMarker> EdgeMarkers(const sky::CameraView& view) const;

    bool IsRenderable() const override { return isInitDone; }
    int SortingOrder() const override { return 1000; }
    void Render(sky::RenderContext& ctx) override;

    void Reflect(sky::Fields& f) override;
    void Awake() override;
    void LateUpdate() override;

private:
    framing::Stage StageBounds() const;
    framing::SafeArea safeArea;
    bool snapNext_ = false;
};
