// The full-screen views of the menu and battle scenes. The numbers are stored and compared, so
// they never change; 5 and 13 name no view.
#pragma once

#include <cstdint>
#include <string>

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
    AccessibilityView = 20,
    // Desktop settings, reached from the settings screen.
    AudioVideoView = 21,
    ControlsView = 22,
    // Playing someone online: rooms by code.
    OnlineView = 23,
    // Where the fight's on-screen controls go, reached from the sound and video settings.
    ControlsLayoutView = 24,
};

// The enumeration name ("MenuView"), or the number for a value without one.
std::string ToString(ViewIndex v);
// The registered view (and layout "UI/<name>") of a value; empty when the value has no view.
std::string RegisteredViewName(ViewIndex v);
