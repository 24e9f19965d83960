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
    CoverFade::Run(canv, nullptr, 1.0f, [_callback] {
        if (_callback) _callback();
    });
}

void LoadUIView::EndLoadView(std::function<void()> _callback) {
    CoverFade::Run(canv, nullptr, 0.0f, [this, _callback] {
        if (_callback) _callback();
        node()->SetActive(false);
    });
}
