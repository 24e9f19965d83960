/*
 * Gives view indices their names. RegisteredViewName builds on ToString and filters out the values
 * that have no screen, for which it returns an empty string.
 */
#include "boot/ViewIndex.h"

std::string ToString(ViewIndex v) {
    switch (v) {
    case ViewIndex::None:
        return "None";
    case ViewIndex::EmptyView:
        return "EmptyView";
    case ViewIndex::MenuView:
        return "MenuView";
    case ViewIndex::ArcadeView:
        return "ArcadeView";
    case ViewIndex::VersusView:
        return "VersusView";
    case ViewIndex::PrepareFightView:
        return "PrepareFightView";
    case ViewIndex::UnlockFighterView:
        return "UnlockFighterView";
    case ViewIndex::SettingView:
        return "SettingView";
    case ViewIndex::CreditView:
        return "CreditView";
    case ViewIndex::PauseView:
        return "PauseView";
    case ViewIndex::HelpView:
        return "HelpView";
    case ViewIndex::SelectModeView:
        return "SelectModeView";
    case ViewIndex::ShopView:
        return "ShopView";
    case ViewIndex::RewardView:
        return "RewardView";
    case ViewIndex::TutorialView:
        return "TutorialView";
    case ViewIndex::CasinoView:
        return "CasinoView";
    case ViewIndex::AccessibilityView:
        return "AccessibilityView";
    case ViewIndex::AudioVideoView:
        return "AudioVideoView";
    case ViewIndex::ControlsView:
        return "ControlsView";
    case ViewIndex::OnlineView:
        return "OnlineView";
    case ViewIndex::ControlsLayoutView:
        return "ControlsLayoutView";
    }
    // Reached by a value that no case names, such as one cast from a plain number; it comes out as
    // decimal text. The switch has no default, which lets a compiler warn about an enumerator left
    // out.
    return std::to_string(static_cast<int32_t>(v));
}

std::string RegisteredViewName(ViewIndex v) {
    // Placeholders in the numbering have no screen behind them.
    if (v == ViewIndex::None || v == ViewIndex::UnlockFighterView) return {};
    std::string name = ToString(v);
    // A leading digit or minus sign marks the decimal text ToString falls back to, so the value
    // has no name. A new view therefore needs its case in ToString, or it counts as having no
    // screen here.
    if (!name.empty() && (name[0] == '-' || (name[0] >= '0' && name[0] <= '9'))) return {};
    return name;
}
