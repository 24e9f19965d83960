// PROVISIONAL: owned by screens; replaced when the owner's version lands.
// The full-screen views of the menu and battle scenes.
#pragma once
#include <cstdint>

enum class ViewIndex : int32_t {
    None = -1,
    EmptyView = 0,
    MenuView = 1,
    ArcadeView = 2,
    VersusView = 3,
    PrepareFightView = 4,
    UnlockFighterView = 5,
    SettingView = 6,
    CreditView = 7,
    PauseView = 8,
    HelpView = 9,
    SelectModeView = 10,
    ShopView = 11,
    RewardView = 12,
    TutorialView = 14,
    CasinoView = 15,
};
