// Sweeps a shine picture across a user-interface picture at intervals (menu cards, buttons). The
// shine is the child "UIFlashFX" unless the layout names one.
#pragma once
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/UI.h"

class UIFlashFX : public sky::Component {
public:
    float Duration = 1; // seconds of one sweep
    float Interval = 2; // seconds between sweeps
    sky::Image* flashImage = nullptr;
    sky::Vec2 flashStartPosition{};

    void Reflect(sky::Fields& f) override;
    void OnEnable() override;

private:
    sky::Routine Shine();
    bool initPosKnown_ = false;
};
