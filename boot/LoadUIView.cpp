#include "boot/LoadUIView.h"

#include "boot/CoverFade.h"
#include "platform/Assets.h"
#include "platform/Fields.h"

SKY_REGISTER_COMPONENT(LoadUIView);

void LoadUIView::Reflect(sky::Fields& f) {
    f("canv", canv);
}

void LoadUIView::StartoadView(std::function<void()> _callback) {
    node()->SetActive(true);
    if (canv) canv->blocksRaycasts = true; // nothing under the cover is pressed while it comes up
    CoverFade::Run(canv, nullptr, 1.0f, [_callback] {
        if (_callback) _callback();
    });
}

void LoadUIView::EndLoadView(std::function<void()> _callback) {
    // The new screen is in place: a press while the cover fades away is the new screen's.
    if (canv) canv->blocksRaycasts = false;
    CoverFade::Run(canv, nullptr, 0.0f, [this, _callback] {
        if (_callback) _callback();
        node()->SetActive(false);
    });
}
