#include "boot/LoadUIView.h"

#include "boot/CoverFade.h"
#include "platform/Assets.h"
#include "platform/Fields.h"

SKY_REGISTER_COMPONENT(LoadUIView);

void LoadUIView::Reflect(sky::Fields& f) {
    f("canv", canv);
}

void LoadUIView::StartoadView(std::function<void()> callback) {
    node()->SetActive(true);
    if (canv) canv->blocksRaycasts = true; // nothing under the cover is pressed while it comes up
    CoverFade::Run(canv, nullptr, 1.0f, [callback] {
        if (callback) callback();
    });
}

void LoadUIView::EndLoadView(std::function<void()> callback) {
    // The new screen is in place: a press while the cover fades away is the new screen's.
    if (canv) canv->blocksRaycasts = false;
    CoverFade::Run(canv, nullptr, 0.0f, [this, callback] {
        if (callback) callback();
        node()->SetActive(false);
    });
}
