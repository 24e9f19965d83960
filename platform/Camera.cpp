/*
 * Keeps a non-owning list of cameras that OnEnable joins and OnDisable leaves; main() picks the
 * earliest enabled one not destroyed, and view() turns its node position and size into a
 * CameraView.
 */
#include "platform/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/Assets.h"
#include "platform/Fields.h"

namespace sky {

static std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> v;
    return v;
}

Camera* Camera::main() {
    for (Camera* c : Cameras())
        if (!c->IsDestroyed()) return c;
    return nullptr;
}

CameraView Camera::view() const {
    CameraView v;
    v.center = node()->position().xy();
    // A size of 0.001 or less, or NaN, becomes 360.
    v.orthoSize = orthographicSize > 1e-3f ? orthographicSize : 360;
    return v;
}

void Camera::Reflect(Fields& f) {
    f("orthographicSize", orthographicSize);
    f("backgroundColor", backgroundColor);
}

void Camera::OnEnable() {
    Cameras().push_back(this);
}
void Camera::OnDisable() {
    auto& v = Cameras();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

SKY_REGISTER_COMPONENT(Camera);

} // namespace sky
