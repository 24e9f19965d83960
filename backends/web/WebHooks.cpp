// What the page (and the browser test) may ask the running game: the frame and draw counts, where
// a button or an on-screen control is, and the controls' state. Positions are in the canvas in use
// (sky_web_canvas), origin top-left.
#include <emscripten.h>

#include <string>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/OnScreenControls.h"
#include "platform/UI.h"

namespace {

std::string& Answer() {
    static std::string a;
    return a;
}

const char* Centre(const sky::Node* n) {
    sky::Vec2 c = sky::FrameOf(n).CanvasBounds().center();
    Answer() = std::to_string(c.x) + " " + std::to_string(sky::Renderer::Height() - c.y);
    return Answer().c_str();
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int sky_web_frame() {
    return sky::Engine::Current() ? static_cast<int>(sky::Time().frameCount) : 0;
}

// Frames drawn so far: fewer than game frames when the device cannot draw every step.
EMSCRIPTEN_KEEPALIVE int sky_web_draws() {
    return sky::Engine::Current() ? static_cast<int>(sky::Engine::Current()->drawnFrames()) : 0;
}

// "x y" of the centre of a visible, clickable button (by handler or node name), of an on-screen
// button holding the virtual button `name`, or of the stick for "STICK"; "" when none is shown.
EMSCRIPTEN_KEEPALIVE const char* sky_web_locate(const char* name) {
    std::string want = name ? name : "";
    if (sky::Button* b = sky::UI::FindButton(want)) return Centre(b->node());
    const sky::Node* found = nullptr;
    if (sky::Engine* e = sky::Engine::Current())
        e->ForEachNode([&](sky::Node* n) {
            if (!n->activeInHierarchy()) return true;
            auto* button = n->GetComponent<sky::OnScreenButton>();
            if ((button && button->enabled() && button->button == want) ||
                (want == "STICK" && n->GetComponent<sky::OnScreenStick>()))
                found = n;
            return found == nullptr;
        });
    if (!found) return "";
    return Centre(found);
}

// "horizontal vertical ATK" as the game reads them this frame.
EMSCRIPTEN_KEEPALIVE const char* sky_web_controls() {
    Answer() = std::to_string(sky::Input::GetAxis("Horizontal")) + " " +
               std::to_string(sky::Input::GetAxis("Vertical")) + " " +
               (sky::Input::GetButton("ATK") ? "1" : "0");
    return Answer().c_str();
}

// "width height" of the canvas in use (the screen's shape), the frame the positions above are in.
EMSCRIPTEN_KEEPALIVE const char* sky_web_canvas() {
    Answer() = std::to_string(sky::Renderer::Width()) + " " + std::to_string(sky::Renderer::Height());
    return Answer().c_str();
}
}
