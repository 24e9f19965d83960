#include "progress/MenuSetup.h"

#include "progress/DataManager.h"
#include "progress/GiftCodeManager.h"
#include "progress/NoelGiftManager.h"
#include "progress/SaveGameManager.h"

bool MenuSetup::Run() {
    GiftCodeManager::I()->RegisterSaveData();
    NoelGiftManager::I().RegisterSaveData();
    SaveGameManager::I().Load(true, true);
    GiftCodeManager::I()->SettlePending();
    NoelGiftManager::I().Init();
    DataManager::I()->CheckResetNewDay();
    return !NoelGiftManager::I().IsClaimedGift();
}
