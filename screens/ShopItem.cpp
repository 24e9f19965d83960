/*
 * Draws one shop entry: whether it is unlocked, and what unlocking costs. The two setters are
 * independent: SetUnlocked decides if the unlock button is visible, SetPrice what it shows.
 * Nothing is bought or stored here, so the caller passes in the state and must call again when it
 * changes.
 */
#include "screens/ShopItem.h"

#include <fmt/format.h>

#include "platform/Assets.h"
#include "platform/Fields.h"
#include "screens/ScreenFlow.h"

using namespace ScreenFlow;

void ShopItem::SetUnlocked(bool isUnlocked) {
    SetActive(BTN_UNLOCK ? BTN_UNLOCK->node() : nullptr, !isUnlocked);
    SetActive(OBJ_UNLOCKED, isUnlocked);
    SetActive(OBJ_GOTOSTORE, !isUnlocked);
}

void ShopItem::SetPrice(int type, int amount, int currentAmong) {
    auto t = static_cast<CurrencyType>(type);
    SetActive(IMG_VESKE, t == CurrencyType::VESKE);
    SetActive(IMG_DIAMOND, t == CurrencyType::DIAMOND);
    sky::Image* art = BTN_UNLOCK ? BTN_UNLOCK->GetComponent<sky::Image>() : nullptr;
    // DIRECT_ADS shows progress, such as "2/5 videos", while ADS shows just the total, "5 videos
    // in all", and ignores currentAmong. The price label and the video label replace each other,
    // so both branches set both.
    if (t == CurrencyType::DIRECT_ADS || t == CurrencyType::ADS) {
        SetActive(LBL_PRICE ? LBL_PRICE->node() : nullptr, false);
        SetActive(VIEWADS ? VIEWADS->node() : nullptr, true);
        SetText(VIEWADS, t == CurrencyType::DIRECT_ADS
                             ? fmt::format("{0}/{1} videos\nto unlock", currentAmong, amount)
                             : fmt::format("{0} videos in all\nto unlock", amount));
        if (art) art->color = AdsSprite;
    } else {
        SetActive(LBL_PRICE ? LBL_PRICE->node() : nullptr, true);
        SetText(LBL_PRICE, fmt::format("x{0}", amount));
        SetActive(VIEWADS ? VIEWADS->node() : nullptr, false);
        if (art) art->color = NormalSprite;
    }
}

// Changes the button's tint, not the image colour that SetPrice sets, so neither call overwrites
// the other's value.
void ShopItem::TintUnlock(sky::Color tint) {
    if (BTN_UNLOCK) BTN_UNLOCK->normalTint = tint;
}

void ShopItem::Reflect(sky::Fields& f) {
    f("NormalSprite", NormalSprite);
    f("AdsSprite", AdsSprite);
    f("BTN_UNLOCK", BTN_UNLOCK);
    f("IMG_FIGHTER", IMG_FIGHTER);
    f("IMG_AVATAR", IMG_AVATAR);
    f("LBL_INITIALS", LBL_INITIALS);
    f("LBL_NAME", LBL_NAME);
    f("LBL_PRICE", LBL_PRICE);
    f("IMG_VESKE", IMG_VESKE);
    f("IMG_DIAMOND", IMG_DIAMOND);
    f("OBJ_UNLOCKED", OBJ_UNLOCKED);
    f("LBL_UNLOCKED", LBL_UNLOCKED);
    f("OBJ_GOTOSTORE", OBJ_GOTOSTORE);
    f("LBL_GOTOSTORE", LBL_GOTOSTORE);
    f("BTN_GOTOSTORE", BTN_GOTOSTORE);
    f("VIEWADS", VIEWADS);
}

SKY_REGISTER_COMPONENT(ShopItem);
