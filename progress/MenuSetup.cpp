/*
 * Runs the menu's progress steps: both services register before Load, so their stored text can
 * reach them, and SettlePending needs the loaded list.
 */
#include "progress/MenuSetup.h"

#include "progress/GiftCodes.h"
#include "progress/NoelGift.h"
#include "progress/PlayerProgress.h"
#include "progress/SaveStore.h"

bool MenuSetup::Run() {
    GiftCodes::I()->RegisterSaveData();
    NoelGift::I().RegisterSaveData();
    SaveStore::I().Load(true, true);
    GiftCodes::I()->SettlePending();
    NoelGift::I().Init();
    PlayerProgress::I()->CheckResetNewDay();
    return !NoelGift::I().IsClaimedGift();
}
