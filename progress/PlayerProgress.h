// The player's progress: the live record, every operation on it, the once-a-day reset and the
// sound, music and vibration switches. Created in the boot scene and loaded during boot; the
// record is stored as JSON text under "SAVE_GAME_DATA" in the preference store.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/CurrencyType.h"
#include "foundation/GameConfig.h"
#include "foundation/SingletonMono.h"
#include "progress/DailyTaskType.h"
#include "progress/GameSaveData.h"
#include "progress/PendingReward.h"

// What the progress needs to know of one row of the fighter table.
struct FighterUnlockRule {
    std::string name;
    int32_t unlock_price = 0;
    CurrencyType price_type = CurrencyType::VESKE;
    std::string displayName = {}; // the name the player reads; empty: `name`
};

class PlayerProgress : public SingletonMono<PlayerProgress> {
public:
    static constexpr const char* kSaveKey = "SAVE_GAME_DATA";
    static constexpr int kMinRecordLength = 11; // shorter stored text counts as no record
    static constexpr int MAX_VIEW_ADS_REWARD = GameConfig::MAX_VIEW_ADS_REWARD;

    bool firstLaunch = false;
    GameSaveData saveData;

    // The fighter table in table order. Defaults to the loaded configuration table; tests may
    // replace it.
    static std::function<std::vector<FighterUnlockRule>()> fighterTable;
    // Shows a player-facing message. Set by the screens to open the message dialog; by default
    // it emits a "dialog" event and logs the text.
    std::function<void(const std::string&)> showMessage;

    PlayerProgress();

    void Init(std::function<void()> callback);
    void LoadSaveGameData();
    // Writes the record; inside a Commit, once the outermost Commit ends.
    void SaveGameData();

    // Everything changed while a Commit lives reaches the disk in one write when the outermost one
    // ends: a reward and what it uses up (a price, a claim, the day marked as claimed) are stored
    // together or not at all, never half. Commits nest: inner ones join the outer one.
    class Commit {
    public:
        explicit Commit(PlayerProgress& dm);
        ~Commit();
        Commit(const Commit&) = delete;
        Commit& operator=(const Commit&) = delete;

    private:
        PlayerProgress& dm_;
    };

    // A reward from outside the record (a redeemed gift code), applied in one write together with
    // its id in "appliedRewards". `stored` runs once a write holding it is on disk (not at all
    // when none succeeds this session). A reward whose id is listed already changes nothing.
    void ApplyReward(const PendingReward& reward, std::function<void()> stored = {});
    bool HasApplied(const std::string& id) const;
    // Pays the stored casino prize, if any, and clears it: one write. Start-up calls it for a
    // prize whose wheel was stopped by the end of the run.
    void PayPendingPrize();
    // A decided fight's reward, from the moment the result screen shows it: stored (in the caller's
    // Commit, with the fight's counts) and paid by ClaimFightReward, or at the next start when the
    // run ends first.
    void OweFightReward(int vesk);
    // Pays `amount` Vesk for the owed reward (twice it after a video) and clears it: one write.
    void ClaimFightReward(int amount);
    // The player leaves the result without the reward: nothing is owed any longer.
    void ForgoFightReward();
    // Pays for a fight that has not begun yet (a revive's diamonds, the boosters taken into a
    // match): the payment and its record in one write. FightBegan() settles it; the next start
    // gives back one the run never got to.
    void PrepayFight(const GameSaveData::FightPrepaid& cost);
    // The fight paid for is under way: what was paid is spent for good.
    void FightBegan();
    // The journal entry of `id` is gone from where it was kept: the id need not be listed longer.
    void ForgetApplied(const std::string& id);

    // Called after every change of a balance (Vesk or diamonds), whoever made it: screens that
    // show a balance follow it without re-reading on entry only. Returns an id for removal.
    static int AddBalanceListener(std::function<void()> listener);
    static void RemoveBalanceListener(int id);

    int vesk() const { return saveData.vesk; }
    int diamond() const { return saveData.diamond; }
    void AddVesk(int amount);
    void SpendVesk(int amount);
    void AddDiamond(int amount);
    void SpendDiamond(int amount);

    void UnlockNewCharacter(CurrencyType type, int price, const std::string& name);
    bool IsUnlockCharacter(const std::string& name) const;

    // The entry for a mission, made (count 0, not claimed) when absent.
    DailyTaskData GetDailyMission(int taskID);
    void UpdateDailyMission(int taskID, int num);
    void UpdateDailyMission(DailyTaskType task, int num) { UpdateDailyMission(int(task), num); }
    void ClaimedDailyMission(int taskID);
    void UpdateLoginReward(int day);

    // Counts one completed rewarded advert and unlocks the advert-priced fighters it pays for.
    // Does not save: the caller does.
    void ViewRewardedAds();
    void CheckResetNewDay();
    void ResetDailyTask(bool newday);

    // On only when the stored integer is exactly 1; a change is written to disk at once.
    bool isSoundOn() const;
    void SetSoundOn(bool on);
    bool isMusicOn() const;
    void SetMusicOn(bool on);
    bool isVibrateOn() const;
    void SetVibrateOn(bool on);

    // Names owned from the first launch: free VESKE fighters, then those not sold for currency.
    static std::vector<std::string> FreeFighters(const std::vector<FighterUnlockRule>& table);

    // Shows (once) what the player must know from start-up, such as a store that cannot be read.
    void ShowPendingNotice();
    // A save file stopped being written (`failing`) or is written again. The player is told once
    // when saving starts to fail, and again only if it fails anew after it had worked.
    void OnWriteHealth(const std::string& path, bool failing, const std::string& why);
    // Writes the record and the save store again (what failed is retried at every save; the game
    // also tries once more before it quits).
    static void RetryFailedSaves();

private:
    std::string pendingNotice;
    void AddNotice(const std::string& msg);
    // Start-up: pays a reward and gives back a payment that the last run left unsettled.
    void SettleLastRun();
    int commitDepth_ = 0;
    bool saveWaiting_ = false; // a save was asked for inside a Commit
    // Run when the next write of the record lands on disk.
    std::vector<std::function<void()>> afterStored_;
    void WriteRecord();
    std::vector<std::string> failingFiles_;
    void ShowMessage(const std::string& msg);
    void KeepCorruptRecord(const std::string& text, const std::string& why);
    // Is this damaged value already kept under one of the record's "_CORRUPT_" keys?
    static bool KeptAside(const std::string& text);
};
