// One tile of a fighter list: the fighter's avatar on a background that shows whether it is the
// chosen one; locked fighters are drawn greyed out.
#pragma once
#include <string>

#include "platform/UI.h"

class CharacterItem : public sky::Component {
public:
    // Tile backgrounds: chosen, not chosen, unknown fighter.
    sky::Color SPR_ACTIVE{0.98f, 0.80f, 0.18f, 1};
    sky::Color SPR_NORMAL{0.16f, 0.20f, 0.30f, 1};
    sky::Color SPR_UNKNOW{0.10f, 0.10f, 0.12f, 1};
    sky::Button* BTN_CHOOSE = nullptr;
    sky::Image* IMG_BG = nullptr;
    sky::Image* IMG_AVATAR = nullptr;
    sky::Text* LBL_INITIALS = nullptr; // shown on the placeholder when the avatar file is missing
    sky::Text* LBL_NAME = nullptr;
    sky::Node* OBJ_LOCK = nullptr; // padlock badge of a locked fighter
    std::string fighterName;       // set when the list is built

    void SetChosen(bool isChosen);
    void ShowData(const std::string& image, bool isUnlocked);
    void ShowLock();
    bool chosen() const { return chosen_; }

    void Reflect(sky::Fields& f) override;

private:
    bool chosen_ = false;
};
