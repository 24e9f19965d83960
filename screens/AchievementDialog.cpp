/*
 * Shows how many adverts the player has watched towards a fixed goal, as text and as a bar, read
 * once from the progress record in Setup.
 */
#include "screens/AchievementDialog.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/Assets.h"
#include "platform/Fields.h"
#include "progress/PlayerProgress.h"
#include "screens/DialogManager.h"
#include "screens/ScreenFlow.h"

void AchievementDialog::Setup(DialogParamsPtr) {
    // Capped at the goal: were it 10, a total of 13 would show "10/10" and fill the bar to exactly
    // 1.
    int n = std::min(PlayerProgress::I()->saveData.totalAdsWatched, kGoal);
    ScreenFlow::SetText(CurrentAdsWatched, fmt::format("{0}/{1}", n, kGoal));
    // Without the cast, integer division would leave the bar at 0 until the goal is reached.
    if (ProgressBar) ProgressBar->fillAmount = static_cast<float>(n) / kGoal;
}

std::string AchievementDialog::ShownText() const {
    return CurrentAdsWatched ? CurrentAdsWatched->text : std::string();
}

void AchievementDialog::OnBack() {
    ScreenFlow::Sound(MenuSoundIndex::CLICK);
    DialogManager::Hide(this);
}

void AchievementDialog::BindHandlers(HandlerTable& t) {
    t.Add("OnBack", this, &AchievementDialog::OnBack);
}

void AchievementDialog::Reflect(sky::Fields& f) {
    BaseDialog::Reflect(f);
    f("CurrentAdsWatched", CurrentAdsWatched);
    f("ProgressBar", ProgressBar);
}

SKY_REGISTER_COMPONENT(AchievementDialog);
