#include "screens/DailyTaskPanel.h"

#include <algorithm>

#include <fmt/format.h>

#include "foundation/ConfigDataManager.h"
#include "platform/Ads.h"
#include "platform/Assets.h"
#include "platform/Fields.h"
#include "platform/Tween.h"
#include "progress/DataManager.h"
#include "screens/MenuView.h"
#include "screens/ScreenFlow.h"
#include "services/AdsManager.h"

using namespace ScreenFlow;

namespace {
const ConfigDailyMissionRecord* Mission(int i) {
    auto& t = ConfigDataManager::configDailyMission;
    return t ? t->At(i) : nullptr;
}
void SetInteractable(sky::Button* b, bool on) {
    if (!b) return;
    b->interactable = on;
    SetGray(b->GetComponent<sky::Image>(), !on);
}
} // namespace

int DailyTaskPanel::RowCount() const {
    auto& t = ConfigDataManager::configDailyMission;
    return std::min(static_cast<int>(dailyTaskList.size()), t ? t->Count() : 0);
}

bool DailyTaskPanel::CheckDailyTask() {
    FinishAllOnce(); // a new menu visit: no video of the last one is still paying
    if (auto* rt = GetComponent<sky::RectTransform>()) rt->anchoredPosition = {hidePosX, posY};
    if (!isSetup) {
        isSetup = true;
        SettupDailyTaskList();
    }
    return LoadDailyTaskData();
}

void DailyTaskPanel::SettupDailyTaskList() {
    // Rows the table has no mission for stay hidden.
    for (size_t i = 0; i < dailyTaskList.size(); ++i)
        SetActive(dailyTaskList[i] ? dailyTaskList[i]->node() : nullptr, static_cast<int>(i) < RowCount());
    for (int i = 0; i < RowCount(); ++i) {
        DailyTaskItem* row = dailyTaskList[static_cast<size_t>(i)];
        if (!row) continue;
        SetText(row->LBL_TASK_DESCRIPTION, Mission(i)->desciption);
        if (row->BTN_CLAIM) {
            row->BTN_CLAIM->RemoveAllListeners();
            row->BTN_CLAIM->AddListener([this, i] { OnClaim(i); });
        }
    }
}

bool DailyTaskPanel::LoadDailyTaskData() {
    DataManager* dm = DataManager::I();
    int k = dm->saveData.doubleDailyTaskReward ? 2 : 1;
    bool ready = false;
    int claimed = 0;
    for (int i = 0; i < RowCount(); ++i) {
        DailyTaskItem* row = dailyTaskList[static_cast<size_t>(i)];
        const ConfigDailyMissionRecord* r = Mission(i);
        if (!row) continue;
        DailyTaskData d = dm->GetDailyMission(r->id);
        SetActive(row->OBJ_VESKE, r->reward_type == CurrencyType::VESKE);
        SetActive(row->OBJ_DIAMOND, r->reward_type == CurrencyType::DIAMOND);
        SetText(row->LBL_REWARD, fmt::format("x{0}", k * r->reward));
        if (d.isClaimed_) {
            SetText(row->LBL_TASK_PROGRESS, fmt::format("PROGRESS: {0}/{1}", r->target, r->target));
            SetText(row->LBL_CLAIM, "CLAIMED");
            SetInteractable(row->BTN_CLAIM, false);
            ++claimed;
        } else if (d.number_ < r->target) {
            SetText(row->LBL_TASK_PROGRESS, fmt::format("PROGRESS: {0}/{1}", d.number_, r->target));
            SetInteractable(row->BTN_CLAIM, false);
            SetText(row->LBL_CLAIM, "CLAIM");
        } else {
            SetText(row->LBL_TASK_PROGRESS, fmt::format("PROGRESS: {0}/{1}", r->target, r->target));
            SetInteractable(row->BTN_CLAIM, true);
            SetText(row->LBL_CLAIM, "CLAIM");
            ready = true;
        }
    }
    SetInteractable(BTN_DAILY_TASK_X2, !dm->saveData.doubleDailyTaskReward);
    SetInteractable(BTN_DAILY_TASK_REFRESH, claimed == RowCount() && !dm->saveData.refreshDailyTaskReward);
    return ready;
}

void DailyTaskPanel::OnClaim(int taskIndex) {
    Sound(MenuSoundIndex::CHOOSE);
    const ConfigDailyMissionRecord* r = taskIndex < RowCount() ? Mission(taskIndex) : nullptr;
    if (!r) return;
    DataManager* dm = DataManager::I();
    DailyTaskData d = dm->GetDailyMission(r->id);
    if (d.isClaimed_ || d.number_ < r->target) return;
    int k = dm->saveData.doubleDailyTaskReward ? 2 : 1;
    if (r->reward_type == CurrencyType::DIAMOND)
        dm->AddDiamond(k * r->reward);
    else if (r->reward_type == CurrencyType::VESKE)
        dm->AddVesk(k * r->reward);
    dm->ClaimedDailyMission(r->id);
    dm->UpdateDailyMission(DailyTaskType::COMPLETE_ALL, 1);
    LoadDailyTaskData();
}

void DailyTaskPanel::Open() {
    if (auto* rt = GetComponent<sky::RectTransform>()) sky::Tweens::AnchorPos(rt, {showPosX, posY}, showTime);
}

void DailyTaskPanel::Close() {
    if (auto* rt = GetComponent<sky::RectTransform>()) sky::Tweens::AnchorPos(rt, {hidePosX, posY}, showTime);
}

void DailyTaskPanel::DoubleReward() {
    if (!StartOnce("double")) return; // a video is already paying for it
    std::shared_ptr<sky::Liveness> alive = liveness();
    bool playing = AdsManager::OfferRewardedVideo(true, [this, alive](bool completed) {
        if (!alive->alive) return;
        FinishOnce("double");
        DoublerewardAdResult(completed);
    });
    if (!playing || !sky::Ads::IsShowing()) FinishOnce("double");
}

void DailyTaskPanel::DoublerewardAdResult(bool completed) {
    if (!completed) return;
    DataManager* dm = DataManager::I();
    dm->saveData.doubleDailyTaskReward = true;
    dm->ViewRewaredAds();
    dm->SaveGameData();
    LoadDailyTaskData();
}

void DailyTaskPanel::RefreshTask() {
    if (!StartOnce("refresh")) return;
    std::shared_ptr<sky::Liveness> alive = liveness();
    bool playing = AdsManager::OfferRewardedVideo(true, [this, alive](bool completed) {
        if (!alive->alive) return;
        FinishOnce("refresh");
        taskRewarded(completed);
    });
    if (!playing || !sky::Ads::IsShowing()) FinishOnce("refresh");
}

void DailyTaskPanel::taskRewarded(bool completed) {
    if (!completed) return;
    DataManager* dm = DataManager::I();
    dm->saveData.refreshDailyTaskReward = true;
    dm->ResetDailyTask(false);
    dm->ViewRewaredAds();
    dm->SaveGameData();
    LoadDailyTaskData();
}

void DailyTaskPanel::OnDailyMission() {
    // The open panel covers the menu's missions button, so it carries its own: the menu keeps
    // track of whether the panel is open, so the tap goes through the menu's toggle.
    if (auto* menu = GetComponentInParent<MenuView>())
        menu->OnDailyMission();
    else
        Close();
}

void DailyTaskPanel::BindHandlers(HandlerTable& t) {
    t.Add("OnDailyMission", this, &DailyTaskPanel::OnDailyMission);
    t.Add("DoubleReward", this, &DailyTaskPanel::DoubleReward);
    t.Add("RefreshTask", this, &DailyTaskPanel::RefreshTask);
}

void DailyTaskPanel::Reflect(sky::Fields& f) {
    f("dailyTaskList", dailyTaskList);
    f("BTN_DAILY_TASK_X2", BTN_DAILY_TASK_X2);
    f("BTN_DAILY_TASK_REFRESH", BTN_DAILY_TASK_REFRESH);
    f("posY", posY);
    f("hidePosX", hidePosX);
    f("showPosX", showPosX);
    f("showTime", showTime);
}

SKY_REGISTER_COMPONENT(DailyTaskPanel);
