/*
 * Turns dialog numbers into text: one function gives the name, or the bare number for a value
 * without one, and the other builds on it to reject numbers that name no dialog.
 */
#include "screens/DialogIndex.h"

std::string ToString(DialogIndex d) {
    switch (d) {
    case DialogIndex::None:
        return "None";
    case DialogIndex::MessageDialog:
        return "MessageDialog";
    case DialogIndex::ExitGameDialog:
        return "ExitGameDialog";
    case DialogIndex::DailyLoginDialog:
        return "DailyLoginDialog";
    case DialogIndex::MessageWithOptionDialog:
        return "MessageWithOptionDialog";
    case DialogIndex::YesNoDialog:
        return "YesNoDialog";
    case DialogIndex::BoosterDialog:
        return "BoosterDialog";
    case DialogIndex::AchievementDialog:
        return "AchievementDialog";
    case DialogIndex::RatingDialog:
        return "RatingDialog";
    case DialogIndex::GiftCodeDialog:
        return "GiftCodeDialog";
    case DialogIndex::NoelGiftDialog:
        return "NoelGiftDialog";
    }
    return std::to_string(static_cast<int32_t>(d));
}

std::string RegisteredDialogName(DialogIndex d) {
    if (d == DialogIndex::None) return {};
    std::string name = ToString(d);
    // ToString falls back to digits, so a leading '-' or digit marks a gap: 5 comes back as "5"
    // and yields an empty name, while 9 yields "YesNoDialog".
    if (!name.empty() && (name[0] == '-' || (name[0] >= '0' && name[0] <= '9'))) return {};
    return name;
}
