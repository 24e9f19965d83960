/*
 * Fills and slides the menu's daily-missions panel and hands its button presses to
 * DailyMissionRules. CheckDailyTask parks the panel off screen, wires the claim buttons on its
 * first run and paints the rows; Open and Close then only move the panel. Claims and finished
 * videos change PlayerProgress first and then call LoadDailyTaskData, which repaints the rows and
 * both offer buttons from it. Each video offer holds its own once-key while it runs and checks a
 * liveness token before its late answer touches the panel.
 */
#include "screens/DailyTaskPanel.h"

#include <algorithm>

#include <fmt/format.h>

#include "adverts/AdsManager.h"
#include "foundation/ColourPalette.h"
#include "foundation/ConfigDailyMission.h"
#include "foundation/ConfigTables.h"
#include "platform/Ads.h"
#include "platform/Assets.h"
#include "platform/Fields.h"
#include "platform/Tween.h"
#include "progress/DailyMissionRules.h"
#include "progress/PlayerProgress.h"
#include "screens/MenuView.h"
#include "screens/ScreenFlow.h"

using namespace ScreenFlow;

namespace {
// Null without a table. SettupDailyTaskList uses the result unchecked, which relies on RowCount
// being 0 in that case and keeping i below the table's count.
const ConfigDailyMissionRecord* Mission(int i) {
    auto& t = ConfigTables::configDailyMission;
    return t ? t->At(i) : nullptr;
}
// Greys the picture along with switching the button off, so the player can see that it takes no
// press.
void SetInteractable(sky::Button* b, bool on) {
    if (!b) return;
    b->interactable = on;
    SetGray(b->GetComponent<sky::Image>(), !on);
}
// In a colour-blind mode a claim button wears its mission's state (ready, under way, claimed) in
// colours that stay apart for that eye, in place of the normal look's green and greys.
void ShowMissionState(sky::Button* b, ColourRole state) {
    const ColourMode mode = ColourPalette::Current();
    auto* img = b ? b->GetComponent<sky::Image>() : nullptr;
    if (!img || mode == ColourMode::Normal) return;
    // SetInteractable runs on the same button just before and may have greyed the picture, which
    // would hide the state colour, so this call has to come second.
    img->grayscale = false;
    img->color = ColourPalette::Of(state, mode);
    b->disabledTint = sky::Color::white(); // the colour is the state; no dimming on top
}
} // namespace

int DailyTaskPanel::RowCount() const {
    auto& t = ConfigTables::configDailyMission;
    // The smaller of the row widgets and the missions: 5 widgets and 3 missions give 3, and a
    // missing table gives 0, so loops bounded by this stay inside both lists.
    return std::min(static_cast<int>(dailyTaskList.size()), t ? t->Count() : 0);
}

bool DailyTaskPanel::CheckDailyTask() {
    FinishAllOnce(); // a new menu visit: no video of the last one is still paying
    if (auto* rt = GetComponent<sky::RectTransform>()) rt->anchoredPosition = {hidePosX, posY};
    if (!isSetup) {
        // The wiring is done once per panel; the rows themselves are reloaded on every call.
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
            // The listener keeps the row's index, not its mission, so OnClaim looks the mission up
            // afresh at the moment of the press.
            row->BTN_CLAIM->AddListener([this, i] { OnClaim(i); });
        }
    }
}

// Repaints everything that depends on progress, so it has to run after each change to it. Returns
// true when at least one row with a widget can be claimed.
bool DailyTaskPanel::LoadDailyTaskData() {
    PlayerProgress& dm = *PlayerProgress::I();
    const std::vector<DailyMissionRules::Row> rules = DailyMissionRules::Rows();
    // Cut to the rows on screen, so the refresh offer is judged on the missions the player can
    // see: with 5 rules and 3 rows it gets the first 3. Rows() must hold at least RowCount()
    // entries for this copy.
    const std::vector<DailyMissionRules::Row> shown(rules.begin(), rules.begin() + RowCount());
    bool ready = false;
    for (int i = 0; i < RowCount(); ++i) {
        DailyTaskItem* row = dailyTaskList[static_cast<size_t>(i)];
        const DailyMissionRules::Row& r = shown[static_cast<size_t>(i)];
        if (!row) continue;
        bool claimed = dm.GetDailyMission(r.id).isClaimed_;
        bool claimable = DailyMissionRules::IsClaimable(dm, r);
        SetActive(row->OBJ_VESKE, r.reward_type == CurrencyType::VESKE);
        SetActive(row->OBJ_DIAMOND, r.reward_type == CurrencyType::DIAMOND);
        SetText(row->LBL_REWARD, fmt::format("x{0}", DailyMissionRules::ShownReward(dm, r)));
        SetText(row->LBL_TASK_PROGRESS,
                fmt::format("PROGRESS: {0}/{1}", DailyMissionRules::ShownProgress(dm, r), r.target));
        SetText(row->LBL_CLAIM, claimed ? "CLAIMED" : "CLAIM");
        SetInteractable(row->BTN_CLAIM, claimable);
        // Claimed is tested before claimable, so a mission already paid shows as claimed whatever
        // the second test says.
        ShowMissionState(row->BTN_CLAIM, claimed     ? ColourRole::MissionClaimed
                                         : claimable ? ColourRole::MissionReady
                                                     : ColourRole::MissionOpen);
        ready = ready || claimable;
    }
    SetInteractable(BTN_DAILY_TASK_X2, DailyMissionRules::CanOfferDouble(dm));
    SetInteractable(BTN_DAILY_TASK_REFRESH, DailyMissionRules::CanOfferRefresh(dm, shown));
    return ready;
}

void DailyTaskPanel::OnClaim(int taskIndex) {
    Sound(MenuSoundIndex::CHOOSE);
    // The index picks from Rows() below, so one outside the shown rows ends here, after the sound
    // and before progress is touched.
    if (taskIndex < 0 || taskIndex >= RowCount()) return;
    DailyMissionRules::Claim(*PlayerProgress::I(), DailyMissionRules::Rows()[static_cast<size_t>(taskIndex)]);
    LoadDailyTaskData();
}

void DailyTaskPanel::Open() {
    auto* rt = GetComponent<sky::RectTransform>();
    if (!rt) return;
    // Shared with the tween's callback, which may run after the panel has been destroyed; the flag
    // is read there before any member is used.
    std::shared_ptr<sky::Liveness> alive = liveness();
    // Once in place the panel takes the keyboard and pad focus: a mission ready to claim, else
    // its close button. Closed, the focus goes back to the button that opened it.
    sky::Tweens::AnchorPos(rt, {showPosX, posY}, showTime).OnComplete([this, alive] {
        if (!alive->alive) return;
        sky::Button* to = nullptr;
        // The first clickable claim button ends the search. Until then the first clickable close
        // button is kept as a fallback, so a close button found before a ready mission still loses
        // to it.
        for (sky::Button* b : node()->GetComponentsInChildren<sky::Button>()) {
            if (!b->navigable || !b->IsClickable()) continue;
            bool claim = false;
            for (DailyTaskItem* item : dailyTaskList)
                claim |= item && item->BTN_CLAIM == b;
            if (claim) {
                to = b;
                break;
            }
            if (!to && b->handler == "OnDailyMission") to = b;
        }
        sky::UI::TakeFocus(to);
    });
}

void DailyTaskPanel::Close() {
    if (auto* rt = GetComponent<sky::RectTransform>()) sky::Tweens::AnchorPos(rt, {hidePosX, posY}, showTime);
}

// Offers a video that doubles the rewards. The key is held from the tap until the video answers,
// so a second tap meanwhile does nothing.
void DailyTaskPanel::DoubleReward() {
    if (!StartOnce("double")) return; // a video is already paying for it
    std::shared_ptr<sky::Liveness> alive = liveness();
    bool playing = AdsManager::OfferRewardedVideo(true, [this, alive](bool completed) {
        if (!alive->alive) return;
        FinishOnce("double");
        DoublerewardAdResult(completed);
    });
    // With no video on screen after the call there may be no answer to wait for. Freeing the key
    // here keeps the button from staying dead.
    if (!playing || !sky::Ads::IsShowing()) FinishOnce("double");
}

void DailyTaskPanel::DoublerewardAdResult(bool completed) {
    // A video that was not watched to the end changes nothing, and the offer can be taken again
    // because the key is already free.
    if (!completed) return;
    DailyMissionRules::OnDoubleAdvertCompleted(*PlayerProgress::I());
    LoadDailyTaskData();
}

void DailyTaskPanel::RefreshTask() {
    // A key of its own, so this guard and the one in DoubleReward do not block each other.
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
    // Progress is changed before the reload, which would otherwise paint the old state.
    DailyMissionRules::OnRefreshAdvertCompleted(*PlayerProgress::I());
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
    // Open searches for the close button by this same string, so a new name has to be given in
    // both places.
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
