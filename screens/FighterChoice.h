// What the arcade and versus fighter screens share: the saved fighter choice and the step after choosing.
#pragma once

#include "battle/MatchSetup.h"
#include "foundation/ConfigFighter.h"
#include "foundation/ConfigTables.h"
#include "progress/PlayerProgress.h"
#include "screens/BoosterDialog.h"
#include "screens/DialogManager.h"
#include "screens/ScreenFlow.h"

namespace screen_detail {
using namespace ScreenFlow;
// The saved choice, kept inside the roster so a shrunk table never points past its end.
inline int LastHero() {
    int last = PlayerProgress::I()->saveData.lastHeroChoose;
    auto& t = ConfigTables::configFighter;
    return (t && last >= 0 && last < t->Count()) ? last : 0;
}
inline void StartMatchOrBoosters() {
    if (MatchSetup::I()->gameMode == GameMode::TRAINING)
        MatchSetup::I()->OnPlay();
    else if (BoosterDialog::ShouldAsk())
        DialogManager::Show(DialogIndex::BoosterDialog);
    else
        BoosterDialog::StartWithoutBoosters();
}
} // namespace screen_detail
