// The world camera: its node's position is the centre of the view; orthographicSize is half the
// visible height in world units. Template fields: "orthographicSize", "backgroundColor".
#pragma once
#include "platform/Object.h"
#include "platform/Renderer.h"

namespace sky {

class Camera : public Component {
public:
    float orthographicSize = 360;
    Color backgroundColor{0.05f, 0.06f, 0.1f, 1};
    // The first active and enabled camera (creation order), or nullptr.
    static Camera* main();
    CameraView view() const;
    Vec3 WorldToScreenPoint(Vec3 world) const { return view().WorldToScreen(world); }
    Vec3 ScreenToWorldPoint(Vec2 screen) const { return view().ScreenToWorld(screen); }
    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace sky
