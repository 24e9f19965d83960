// PROVISIONAL: owned by screens (daily missions panel); replaced when the owner's version lands.
// The slide-in daily-missions panel of the menu, as the menu sees it.
#pragma once
#include "platform/Tween.h"
#include "platform/UI.h"
#include "screens/HandlerTable.h"

class DailyTaskPanel : public sky::Component, public HandlerHost {
public:
    float posY = -255, hidePosX = 210, showPosX = -210, showTime = 0.3f;

    bool CheckDailyTask() {
        if (auto* rt = GetComponent<sky::RectTransform>()) rt->anchoredPosition = {hidePosX, posY};
        return false;
    }
    void Open() {
        if (auto* rt = GetComponent<sky::RectTransform>())
            sky::Tweens::AnchorPos(rt, {showPosX, posY}, showTime);
    }
    void Close() {
        if (auto* rt = GetComponent<sky::RectTransform>())
            sky::Tweens::AnchorPos(rt, {hidePosX, posY}, showTime);
    }
    void BindHandlers(HandlerTable&) override {}
};
