// The rules of the daily missions and the login bonus, as the mission panel, the main menu, the
// result screen and the casino apply them. Progress lives in the player's record (PlayerProgress);
// the rows come from the daily-mission table in table order.
#pragma once
#include <cstdint>
#include <vector>

#include "foundation/CurrencyType.h"
#include "progress/PlayerProgress.h"

class DailyMissionRules {
public:
    // What the rules need of one row of the daily-mission table.
    struct Row {
        int32_t id = 0; // a DailyTaskType value
        int32_t target = 0;
        int32_t reward = 0;
        CurrencyType reward_type = CurrencyType::VESKE;
    };
    static constexpr int kLoginRewardVesk = 15;

    // The loaded daily-mission table, in table order (empty until loaded).
    static std::vector<Row> Rows();

    // 2 while today's rewards are doubled, else 1.
    static int RewardMultiplier(const PlayerProgress& dm);
    // The reward shown and paid for a row today (held within 32 bits).
    static int ShownReward(const PlayerProgress& dm, const Row& row);
    // Progress as shown: the count capped at the target; a claimed row shows its target.
    static int ShownProgress(PlayerProgress& dm, const Row& row);
    static bool IsClaimable(PlayerProgress& dm, const Row& row);
    static bool AnyClaimable(PlayerProgress& dm, const std::vector<Row>& rows);
    static bool AllClaimed(PlayerProgress& dm, const std::vector<Row>& rows);
    // Pays a complete, unclaimed row (twice while doubled), marks it claimed and counts it for
    // COMPLETE_ALL. Returns what was paid; 0 and no change for a row that cannot be claimed.
    static int Claim(PlayerProgress& dm, const Row& row);

    // The advert options: both need fewer than 20 counted adverts today.
    static bool UnderAdvertCap(const PlayerProgress& dm);
    static bool CanOfferDouble(const PlayerProgress& dm);
    static bool CanOfferRefresh(PlayerProgress& dm, const std::vector<Row>& rows);
    // Effects of a completed advert (a video closed early must not call these).
    static void OnDoubleAdvertCompleted(PlayerProgress& dm);
    static void OnRefreshAdvertCompleted(PlayerProgress& dm);

    // A fight reached the result view: counts for the mode's mission (practice counts for none).
    // Modes: 0 arcade, 1 versus, 2 survival, 3 practice.
    static void CountFight(PlayerProgress& dm, int gameMode);

    // The login bonus is due when today's day of the month differs from the last claim's.
    static bool IsLoginRewardDue(const PlayerProgress& dm);
    // Stores today's day of the month (saved); the daily-login dialog pays the Vesk.
    static void ClaimLoginReward(PlayerProgress& dm);
    // Seconds until 23:59:59.999 local time today, shown while the bonus is not due.
    static double SecondsUntilLoginReset();
};
