// The menu's slide-in daily-missions panel: one row per mission of the day with its progress and
// claim button, and two video offers: double every reward of the day, or a fresh set of missions
// once all of them are claimed.
#pragma once
#include <vector>

#include "foundation/HandlerTable.h"
#include "platform/UI.h"
#include "screens/DailyTaskItem.h"

class DailyTaskPanel : public sky::Component, public HandlerHost {
public:
    std::vector<DailyTaskItem*> dailyTaskList; // one row per mission, in the table's order
    sky::Button* BTN_DAILY_TASK_X2 = nullptr;
    sky::Button* BTN_DAILY_TASK_REFRESH = nullptr;
    float posY = -330; // below the top bar, so the balances stay in view
    float hidePosX = 230; // clear of the screen edge with its frame and shadow
    float showPosX = -210;
    float showTime = 0.3f;
    bool isSetup = false;

    // Places the panel closed and refreshes the rows; true when a mission is ready to claim.
    bool CheckDailyTask();
    void Open();
    void Close();
    void DoubleReward();
    void RefreshTask();
    void OnClaim(int taskIndex);
    void OnDailyMission(); // the panel's own close button

    void SettupDailyTaskList();
    bool LoadDailyTaskData();
    void DoublerewardAdResult(bool completed);
    void taskRewarded(bool completed);

    void BindHandlers(HandlerTable& t) override;
    void Reflect(sky::Fields& f) override;

private:
    int RowCount() const;
};
