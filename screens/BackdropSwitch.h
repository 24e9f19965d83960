// Switches the backdrop drawn behind the views: exactly one entry of UIList is active.
#pragma once
#include <vector>

#include "foundation/SingletonMono.h"

enum class UI2D : int { MENU = 0, ARCADE = 1, VERSUS = 2, SHOP = 3, SELECTMODE = 4 };

class BackdropSwitch : public SingletonMono<BackdropSwitch> {
public:
    std::vector<sky::Node*> UIList;

    void ShowUI(UI2D ui);
    static void Show(UI2D ui) { I()->ShowUI(ui); }
    void Reflect(sky::Fields& f) override;
};
