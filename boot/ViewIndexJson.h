// The names ViewIndex values have in the data files, the stored records and the events.
#pragma once
#include <nlohmann/json.hpp>

#include "boot/ViewIndex.h"

// Layouts name views by their enumeration names ("MenuView").
NLOHMANN_JSON_SERIALIZE_ENUM(ViewIndex, {{ViewIndex::None, "None"},
                                         {ViewIndex::EmptyView, "EmptyView"},
                                         {ViewIndex::MenuView, "MenuView"},
                                         {ViewIndex::ArcadeView, "ArcadeView"},
                                         {ViewIndex::VersusView, "VersusView"},
                                         {ViewIndex::PrepareFightView, "PrepareFightView"},
                                         {ViewIndex::UnlockFighterView, "UnlockFighterView"},
                                         {ViewIndex::SettingView, "SettingView"},
                                         {ViewIndex::CreditView, "CreditView"},
                                         {ViewIndex::PauseView, "PauseView"},
                                         {ViewIndex::HelpView, "HelpView"},
                                         {ViewIndex::SelectModeView, "SelectModeView"},
                                         {ViewIndex::ShopView, "ShopView"},
                                         {ViewIndex::RewardView, "RewardView"},
                                         {ViewIndex::TutorialView, "TutorialView"},
                                         {ViewIndex::CasinoView, "CasinoView"},
                                         {ViewIndex::AccessibilityView, "AccessibilityView"},
                                         {ViewIndex::AudioVideoView, "AudioVideoView"},
                                         {ViewIndex::ControlsView, "ControlsView"},
                                         {ViewIndex::OnlineView, "OnlineView"},
                                         {ViewIndex::ControlsLayoutView, "ControlsLayoutView"}})
