// The pop-up dialogs. The numbers are fixed; the gaps name no dialog.
#pragma once
#include <cstdint>
#include <string>

enum class DialogIndex : int32_t {
    None = -1,
    MessageDialog = 2,
    ExitGameDialog = 3,
    DailyLoginDialog = 4,
    MessageWithOptionDialog = 6,
    YesNoDialog = 9,
    BoosterDialog = 10,
    AchievementDialog = 11,
    RatingDialog = 20,
    GiftCodeDialog = 21,
    NoelGiftDialog = 23,
};

// The enumeration name ("YesNoDialog"), or the number for a value without one.
std::string ToString(DialogIndex d);
// The registered dialog (and layout "UI/<name>"); empty when the value names no dialog.
std::string RegisteredDialogName(DialogIndex d);
