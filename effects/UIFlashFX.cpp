/*
 * Runs an endless routine that fades a shine in and out while sliding it from its start position
 * to the point mirrored through the anchor. Loading and enabling first settle which image to use
 * and where it starts.
 */
#include "effects/UIFlashFX.h"

#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Tween.h"

void UIFlashFX::Reflect(sky::Fields& f) {
    f("Duration", Duration)("Interval", Interval)("mFlashFX", flashImage);
    // Notes that the layout gave a start position, even a zero one, so OnEnable keeps it for a
    // named image.
    if (f.Has("mFXInitPos")) initPosKnown_ = true;
    f("mFXInitPos", flashStartPosition);
}

void UIFlashFX::OnEnable() {
    if (!flashImage) {
        if (sky::Node* child = node()->Find("UIFlashFX")) {
            flashImage = child->GetComponent<sky::Image>();
            if (auto* rt = child->GetComponent<sky::RectTransform>())
                flashStartPosition = rt->anchoredPosition;
            initPosKnown_ = true;
        }
    } else if (!initPosKnown_) {
        if (auto* rt = flashImage->GetComponent<sky::RectTransform>())
            flashStartPosition = rt->anchoredPosition;
        initPosKnown_ = true;
    }
    // The routine stops by itself when the node is deactivated, and restarts here on reactivation.
    if (flashImage) StartRoutine("Shine", Shine());
}

sky::Routine UIFlashFX::Shine() {
    co_await sky::WaitForSeconds(sky::EffectsRand().Range(0.0f, 1.0f));
    for (;;) {
        sky::Image* img = flashImage;
        if (!img || img->IsDestroyed()) co_return;
        sky::Tweens::Kill(img);
        img->color = sky::Color::white().WithAlpha(0);
        const float half = Duration / 2;
        // The fade-out starts half a Duration later, when the image may be gone, so the callback
        // holds a Ref and checks it.
        sky::Ref<sky::Image> ref(img);
        sky::Tweens::Fade(img, 0.8f, half).OnComplete([ref, half] {
            if (sky::Image* i = ref.get()) sky::Tweens::Fade(i, 0, half);
        });
        if (auto* rt = img->GetComponent<sky::RectTransform>()) {
            sky::Tweens::Kill(rt);
            rt->anchoredPosition = flashStartPosition;
            sky::Tweens::AnchorPos(rt, -flashStartPosition, Duration);
        }
        // The wait runs from the start of the sweep: with Duration 1 and Interval 2 the shine
        // rests for one second.
        co_await sky::WaitForSeconds(Interval);
    }
}

SKY_REGISTER_COMPONENT(UIFlashFX);
