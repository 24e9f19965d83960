// The player's progress record and its stored text: one compact UTF-8 JSON object, members in the
// order below, enumerations as integers, the mission map keyed by decimal ids and date-times as
// ISO 8601 round-trip text.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>
#include <nlohmann/ordered_map.hpp>

#include "progress/DailyTaskData.h"
#include "progress/DateTime.h"

// Mission id -> today's progress, in the order the entries were made.
using DailyTaskMap = nlohmann::ordered_map<int32_t, DailyTaskData>;

class GameSaveData {
public:
    // A new record: every count 0, nothing unlocked, the free casino spin a year old.
    GameSaveData();

    int32_t codeVersion = 0;
    std::vector<std::string> unlockCharacter; // fighter names, in unlock order
    int32_t vesk = 0;
    int32_t diamond = 0;
    int32_t dayLogin = 0;  // day of the month of the last login-bonus claim; 0 = never
    int32_t playedDay = 0; // calendar days on which the game was played
    int32_t ratingCounter = 0;
    int32_t rewardVideoView = 0; // rewarded adverts counted today
    bool doubleDailyTaskReward = false;
    bool refreshDailyTaskReward = false;
    int32_t tolmirAdsWatched = 0;
    int32_t orventAdsWatched = 0;
    int32_t tolmir3AdsWatched = 0;
    int32_t blueMorvakAdsWatched = 0;
    int32_t totalAdsWatched = 0;
    int32_t boostPower = 0;
    int32_t boostHp = 0;
    int32_t boostKi = 0;
    DailyTaskMap dailyTask;
    int32_t gameDifficulty = 0; // GameDifficulty value
    int32_t lastHeroChoose = 0;
    DateTime lastLogin = DateTime::MinValue(); // local time of the last daily reset
    DateTime lastFreeCasino;                   // local time of the last free casino spin
    // Ids of rewards from other files (gift codes) already paid into this record; see
    // progress/PendingReward.h.
    std::vector<std::string> appliedRewards;
    // A casino prize drawn and paid for while its wheel still turns: stored with the spin's price,
    // paid and cleared in one write when the wheel stops, or at the next start after a stop.
    struct PendingPrize {
        int32_t vesk = 0;
        int32_t diamond = 0;
        std::string fighter;
        bool operator==(const PendingPrize&) const = default;
    };
    std::optional<PendingPrize> pendingPrize;
    // The Vesk a decided fight pays, from the moment the result screen shows it until the claim
    // pays it (and clears this in the same write); a run that ends in between has it paid at the
    // next start. 0 = none.
    int32_t unclaimedReward = 0;
    // What was paid for a fight that has not begun yet (a revive's diamonds, the boosters taken
    // into a match): stored with the payment, cleared in one write when the fight begins, given
    // back at the next start when the run ended first. All zero = none.
    struct FightPrepaid {
        int32_t diamond = 0;
        int32_t boostPower = 0;
        int32_t boostHp = 0;
        int32_t boostKi = 0;
        bool Empty() const { return diamond == 0 && boostPower == 0 && boostHp == 0 && boostKi == 0; }
        bool operator==(const FightPrepaid&) const = default;
    };
    FightPrepaid fightPrepaid;

    // Fills a first-launch record; `freeFighters` are the names owned from the start.
    void InitData(const std::vector<std::string>& freeFighters);

    nlohmann::ordered_json ToJson() const;
    // Compact text; a name that is not valid UTF-8 is written with replacement characters rather
    // than failing the save.
    std::string ToText() const;

    struct ReadResult {
        bool usable = false;             // the text was a JSON object
        std::vector<std::string> errors; // one line per unreadable member (they keep the default)
    };
    // Reads members over the current values: unknown members are ignored, absent ones keep what
    // is there, a member of the wrong type keeps it too and is reported.
    ReadResult ReadText(const std::string& text);
    ReadResult ReadJson(const nlohmann::ordered_json& j);

    bool operator==(const GameSaveData&) const = default;
};
