// One tile of the fighter shop: the fighter's picture, its price (Vesk, diamonds or videos) on the
// unlock button, or a marker saying it is owned, announced, or given elsewhere.
#pragma once
#include "foundation/CurrencyType.h"
#include "platform/Skeleton.h"
#include "platform/UI.h"

class ShopItem : public sky::Component {
public:
    // Unlock-button art for currency prices and for video prices.
    sky::Color NormalSprite{1.0f, 0.78f, 0.24f, 1};
    sky::Color AdsSprite{0.91f, 0.94f, 1.0f, 1};
    sky::Button* BTN_UNLOCK = nullptr;
    sky::SkeletonAnimation* IMG_FIGHTER = nullptr; // optional puppet; the portrait shows otherwise
    sky::Image* IMG_AVATAR = nullptr;
    sky::Text* LBL_INITIALS = nullptr;
    sky::Text* LBL_NAME = nullptr;
    sky::Text* LBL_PRICE = nullptr;
    sky::Node* IMG_VESKE = nullptr;
    sky::Node* IMG_DIAMOND = nullptr;
    sky::Node* OBJ_UNLOCKED = nullptr;
    sky::Text* LBL_UNLOCKED = nullptr; // the text child of OBJ_UNLOCKED
    sky::Node* OBJ_GOTOSTORE = nullptr;
    sky::Text* LBL_GOTOSTORE = nullptr;   // its text child
    sky::Button* BTN_GOTOSTORE = nullptr; // its button child
    sky::Text* VIEWADS = nullptr;
    int fighterIndex = -1;

    void SetUnlocked(bool isUnlocked);
    void SetPrice(int type, int amount, int currentAmong);
    // Tints the unlock button (red for the lifetime-video fighters, blue for per-fighter videos).
    void TintUnlock(sky::Color tint);

    void Reflect(sky::Fields& f) override;
};
