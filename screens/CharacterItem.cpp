/*
 * Paints one tile of a fighter list from what its caller tells it. ShowData and ShowLock are the
 * known and unknown faces of a tile, and SetChosen recolours the background on its own.
 */
#include "screens/CharacterItem.h"

#include "foundation/FighterPortrait.h"
#include "platform/Assets.h"
#include "platform/Fields.h"
#include "screens/ScreenFlow.h"

void CharacterItem::SetChosen(bool isChosen) {
    chosen_ = isChosen;
    if (IMG_BG) IMG_BG->color = isChosen ? SPR_ACTIVE : SPR_NORMAL;
}

void CharacterItem::ShowData(const std::string& image, bool isUnlocked) {
    // Set fighterName first: the avatar call and the name label both read it.
    ShowFighterAvatar(IMG_AVATAR, LBL_INITIALS, image, fighterName);
    // Brings the avatar back after an earlier ShowLock hid it.
    ScreenFlow::SetActive(IMG_AVATAR ? IMG_AVATAR->node() : nullptr, true);
    ScreenFlow::SetGray(IMG_AVATAR, !isUnlocked);
    ScreenFlow::SetGray(IMG_BG, !isUnlocked);
    ScreenFlow::SetActive(OBJ_LOCK, !isUnlocked);
    ScreenFlow::SetText(LBL_NAME, fighterName);
}

void CharacterItem::ShowLock() {
    ScreenFlow::SetActive(IMG_AVATAR ? IMG_AVATAR->node() : nullptr, false);
    // chosen_ is left alone, so a later SetChosen paints over this colour.
    if (IMG_BG) IMG_BG->color = SPR_UNKNOW;
}

void CharacterItem::Reflect(sky::Fields& f) {
    f("SPR_ACTIVE", SPR_ACTIVE);
    f("SPR_NORMAL", SPR_NORMAL);
    f("SPR_UNKNOW", SPR_UNKNOW);
    f("BTN_CHOOSE", BTN_CHOOSE);
    f("IMG_BG", IMG_BG);
    f("IMG_AVATAR", IMG_AVATAR);
    f("LBL_INITIALS", LBL_INITIALS);
    f("LBL_NAME", LBL_NAME);
    f("OBJ_LOCK", OBJ_LOCK);
}

SKY_REGISTER_COMPONENT(CharacterItem);
