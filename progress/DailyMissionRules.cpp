/*
 * Decides what daily missions and the login bonus show, pay and count, keeping no state of its
 * own. Rows supplies the table rows, and the other functions combine them with the progress and
 * flags in the PlayerProgress passed in. The flags set when an advert completes feed back into
 * later calls: one doubles rewards, the other closes the refresh offer. Claims group their changes
 * in a Commit so that they are saved together.
 */
#include "progress/DailyMissionRules.h"

#include <algorithm>
#include <limits>

#include "foundation/ConfigDailyMission.h"
#include "foundation/ConfigTables.h"
#include "progress/DailyTaskType.h"
#include "progress/DateTimeHelper.h"

std::vector<DailyMissionRules::Row> DailyMissionRules::Rows() {
    std::vector<Row> rows;
    if (const auto& table = ConfigTables::configDailyMission)
        for (const auto& r : table->records)
            rows.push_back({r.id, r.target, r.reward, r.reward_type});
    return rows;
}

int DailyMissionRules::RewardMultiplier(const PlayerProgress& dm) {
    return dm.saveData.doubleDailyTaskReward ? 2 : 1;
}

int DailyMissionRules::ShownReward(const PlayerProgress& dm, const Row& row) {
    // Multiplied in 64 bits, because doubling may pass the 32-bit limit: 2 × 1,500,000,000 is held
    // at 2,147,483,647.
    int64_t amount = int64_t(RewardMultiplier(dm)) * row.reward;
    return int(std::clamp<int64_t>(amount, std::numeric_limits<int32_t>::min(),
                                   std::numeric_limits<int32_t>::max()));
}

int DailyMissionRules::ShownProgress(PlayerProgress& dm, const Row& row) {
    DailyTaskData d = dm.GetDailyMission(row.id);
    if (d.isClaimed_) return row.target;
    // A count of 7 for a target of 5 shows as 5.
    return std::min(d.number_, row.target);
}

bool DailyMissionRules::IsClaimable(PlayerProgress& dm, const Row& row) {
    DailyTaskData d = dm.GetDailyMission(row.id);
    return !d.isClaimed_ && d.number_ >= row.target;
}

bool DailyMissionRules::AnyClaimable(PlayerProgress& dm, const std::vector<Row>& rows) {
    return std::any_of(rows.begin(), rows.end(), [&](const Row& r) { return IsClaimable(dm, r); });
}

// An empty list counts as all claimed, whereas AnyClaimable is false for one.
bool DailyMissionRules::AllClaimed(PlayerProgress& dm, const std::vector<Row>& rows) {
    return std::all_of(rows.begin(), rows.end(),
                       [&](const Row& r) { return dm.GetDailyMission(r.id).isClaimed_; });
}

int DailyMissionRules::Claim(PlayerProgress& dm, const Row& row) {
    // Checking here makes a repeated claim harmless: the second call finds the row claimed and
    // returns 0.
    if (!IsClaimable(dm, row)) return 0;
    // The payment, the claim and its count for "claim every mission" are one write.
    PlayerProgress::Commit commit(dm);
    int amount = ShownReward(dm, row);
    int paid = 0;
    // Other reward types add no currency, yet the row is still marked and counted, so a return of
    // 0 does not by itself mean that nothing changed.
    if (row.reward_type == CurrencyType::DIAMOND) {
        dm.AddDiamond(amount);
        paid = amount;
    } else if (row.reward_type == CurrencyType::VESKE) {
        dm.AddVesk(amount);
        paid = amount;
    }
    dm.ClaimedDailyMission(row.id);
    dm.UpdateDailyMission(DailyTaskType::COMPLETE_ALL, 1);
    return paid;
}

// CanOfferDouble and CanOfferRefresh leave the cap out, so a caller has to ask for it as well.
bool DailyMissionRules::UnderAdvertCap(const PlayerProgress& dm) {
    return dm.saveData.rewardVideoView < PlayerProgress::MAX_VIEW_ADS_REWARD;
}

bool DailyMissionRules::CanOfferDouble(const PlayerProgress& dm) {
    return !dm.saveData.doubleDailyTaskReward;
}

bool DailyMissionRules::CanOfferRefresh(PlayerProgress& dm, const std::vector<Row>& rows) {
    return AllClaimed(dm, rows) && !dm.saveData.refreshDailyTaskReward;
}

void DailyMissionRules::OnDoubleAdvertCompleted(PlayerProgress& dm) {
    // Raises RewardMultiplier for rows claimed from now on; rows already claimed get no extra
    // payment.
    dm.saveData.doubleDailyTaskReward = true;
    dm.ViewRewardedAds();
    dm.SaveGameData();
}

void DailyMissionRules::OnRefreshAdvertCompleted(PlayerProgress& dm) {
    dm.saveData.refreshDailyTaskReward = true;
    dm.ResetDailyTask(false);
    // Counted after the reset, so the day's advert count starts again at 1.
    dm.ViewRewardedAds();
    dm.SaveGameData();
}

void DailyMissionRules::CountFight(PlayerProgress& dm, int gameMode) {
    // Mode numbers are not mission ids: mode 0 is ARCADE, whose id is 2, and mode 1 is VERSUS,
    // whose id is 1. A plain cast would credit the wrong mission.
    switch (gameMode) {
    case 0:
        dm.UpdateDailyMission(DailyTaskType::ARCADE, 1);
        break;
    case 1:
        dm.UpdateDailyMission(DailyTaskType::VERSUS, 1);
        break;
    case 2:
        dm.UpdateDailyMission(DailyTaskType::SURVIVAL, 1);
        break;
    default: // practice, and anything unknown, counts for nothing
        break;
    }
}

bool DailyMissionRules::IsLoginRewardDue(const PlayerProgress& dm) {
    return DateTimeHelper::GetTimeNow().Day() != dm.saveData.dayLogin;
}

// Adds the Vesk itself and does not check whether the bonus is due, so callers ask
// IsLoginRewardDue first and must not pay again.
void DailyMissionRules::ClaimLoginReward(PlayerProgress& dm) {
    // The day marked as claimed and the bonus are one write: never the one without the other.
    PlayerProgress::Commit commit(dm);
    dm.UpdateLoginReward(DateTimeHelper::GetTimeNow().Day());
    dm.AddVesk(kLoginRewardVesk);
}

double DailyMissionRules::SecondsUntilLoginReset() {
    DateTime now = DateTimeHelper::GetTimeNow();
    // 10'000 ticks are one millisecond. At 22:00:00 this leaves 7199.999 seconds; within the day's
    // last millisecond now is already past end.
    DateTime end = now.Date().AddTicks(DateTime::TicksPerDay - 10'000); // 23:59:59.999
    return end.SecondsSince(now);
}
