/*
 * Shows one backdrop by its UI2D number, which is its index in UIList; null entries are skipped.
 */
#include "screens/BackdropSwitch.h"

#include "platform/Assets.h"
#include "platform/Fields.h"

void BackdropSwitch::ShowUI(UI2D ui) {
    for (size_t i = 0; i < UIList.size(); ++i)
        if (UIList[i]) UIList[i]->SetActive(static_cast<int>(i) == static_cast<int>(ui));
}

void BackdropSwitch::Reflect(sky::Fields& f) {
    f("UIList", UIList);
}

SKY_REGISTER_COMPONENT_AS(BackdropSwitch, "UI2DManager");
