/*
 * Holds the player's record in memory, changes it through small methods and writes it as one text
 * under one preferences key. Init loads the record first, repairing or replacing a damaged one and
 * paying what the last run left owing, and then installs the listeners. SaveGameData writes at
 * once or, while a Commit is open, leaves a single write to the end of the outermost one, so a
 * debt and its payment go to disk together. Balance changes are also told to the event stream and
 * the balance listeners.
 */
#include "progress/PlayerProgress.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "boot/BootSteps.h"
#include "foundation/ConfigFighter.h"
#include "foundation/ConfigTables.h"
#include "foundation/PlayerOptions.h"
#include "platform/Assets.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "progress/DateTimeHelper.h"
#include "progress/SaveStore.h"

namespace {

// A function-local static is built at its first use, so a listener can be added during static
// initialization too.
std::map<int, std::function<void()>>& BalanceListeners() {
    static std::map<int, std::function<void()>> listeners;
    return listeners;
}

void EmitCurrency(CurrencyType type, int64_t delta, int total) {
    sky::Events::Emit("currency", {{"currency", CurrencyName(type)}, {"amount", delta}, {"total", total}});
    // A listener may remove itself (or another) while being told.
    auto listeners = BalanceListeners();
    // Walks the copy but asks the live map, so a listener removed by an earlier one in this round
    // is not called. One added meanwhile waits for the next change.
    for (auto& [id, fn] : listeners)
        if (BalanceListeners().count(id) && fn) fn();
}

// A balance or count plus a change, held within 32 bits: a huge reward tops the balance out
// instead of wrapping it negative.
int32_t SaturatingAdd(int32_t balance, int64_t delta) {
    // Summed in 64 bits, where two 32-bit values cannot overflow: 2147483000 + 1000 gives
    // 2147484000, which the clamp brings down to 2147483647.
    int64_t sum = int64_t(balance) + delta;
    return int32_t(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A switch never stored reads as 1 and so is on; any stored number other than 1 is off.
bool SwitchOn(const char* key) {
    return sky::Prefs::GetInt(key, 1) == 1;
}
void SetSwitch(const char* key, bool on) {
    sky::Prefs::SetInt(key, on ? 1 : 0);
    sky::Prefs::Save();
}

// The loaded fighter table, in table order; empty until the tables are loaded.
std::vector<FighterUnlockRule> LoadedFighters() {
    std::vector<FighterUnlockRule> rows;
    if (const auto& table = ConfigTables::configFighter)
        for (const auto& r : table->records)
            rows.push_back({r.name, r.unlock_price, r.price_type, r.DisplayName()});
    return rows;
}

} // namespace

// Replaceable source of the fighter rules. It is called afresh at each use, so a table loaded
// later is seen without further steps.
std::function<std::vector<FighterUnlockRule>()> PlayerProgress::fighterTable = LoadedFighters;

// Ids start at 1 and are not reused, so 0 can stand for "no listener" and a stale id cannot remove
// someone else's.
int PlayerProgress::AddBalanceListener(std::function<void()> listener) {
    static int next = 0;
    BalanceListeners()[++next] = std::move(listener);
    return next;
}

void PlayerProgress::RemoveBalanceListener(int id) {
    BalanceListeners().erase(id);
}

PlayerProgress::PlayerProgress() {
    showMessage = [](const std::string& msg) {
        sky::Events::Emit("dialog", {{"dialog", "MessageDialog"}, {"msg", msg}});
        sky::Log::Infof("message: {}", msg);
    };
}

// Lives on the boot scene's persistent managers node, so the record outlives every scene change.
SKY_REGISTER_COMPONENT_AS(PlayerProgress, "DataManager");

// The boot sets the progress up right after the tables.
static const bool bootStepAdded = BootSteps::Add(
    10, "DataLoaded", [](BootSteps::Done done) { PlayerProgress::I()->Init(std::move(done)); });

void PlayerProgress::Init(std::function<void()> callback) {
    LoadSaveGameData();
    if (sky::Prefs::Unreadable()) {
        // Said once: in the log now (by the store), and on screen as soon as the menu can show it.
        const char* msg =
            "Your saved progress cannot be read. The game runs on without saving and leaves it untouched.";
        AddNotice(msg);
        sky::Events::Emit("dialog", {{"dialog", "MessageDialog"}, {"msg", msg}});
    }
    sky::Files::SetWriteHealthListener([](const std::string& path, bool failing, const std::string& why) {
        // The listener stays installed after this component is gone, hence the check before
        // reaching for the instance.
        if (PlayerProgress::IsInstanceValid()) PlayerProgress::I()->OnWriteHealth(path, failing, why);
    });
    // When the store becomes readable during the run, its record is the player's: take it.
    sky::Prefs::SetReloadedListener([] {
        if (PlayerProgress::IsInstanceValid()) PlayerProgress::I()->LoadSaveGameData();
    });
    // The dump shows the record as it is stored, not the live copy: what a relaunch would load.
    // Members keep their stored order.
    sky::Events::SetDumpSection("progress", [] {
        auto j = sky::ParseJsonAs<nlohmann::ordered_json>(sky::Prefs::GetString(kSaveKey), kSaveKey,
                                                          {sky::JsonBound::kPrefs});
        return j.ok() ? j.value() : nlohmann::ordered_json();
    });
    // Called even when the store is unreadable, so the boot goes on to its next step.
    if (callback) callback();
}

// Fighters owned from the start: first those with a Vesk price of exactly 0, then those with a
// negative price in any currency but NOEL_GIFT, whose fighter has to be claimed. The two tests
// exclude each other, so one row is never listed twice.
std::vector<std::string> PlayerProgress::FreeFighters(const std::vector<FighterUnlockRule>& table) {
    std::vector<std::string> names;
    for (const auto& f : table)
        if (f.price_type == CurrencyType::VESKE && f.unlock_price == 0) names.push_back(f.name);
    for (const auto& f : table)
        if (f.unlock_price < 0 && f.price_type != CurrencyType::NOEL_GIFT) names.push_back(f.name);
    return names;
}

void PlayerProgress::KeepCorruptRecord(const std::string& text, const std::string& why) {
    // The same damaged value is kept once: a record repaired in memory but not yet saved back must
    // not be copied to a new key at every start.
    if (KeptAside(text)) {
        sky::Log::Errorf("stored progress record in {} is damaged ({}); the old value is already kept aside",
                         sky::Prefs::Path(), why);
        return;
    }
    DateTime now = DateTimeHelper::GetTimeNow();
    // Zero-padded down to the second: a copy made at 7:08:09 ends in T070809. A second one within
    // that second gets "_2", the next "_3", so no earlier copy is overwritten.
    std::string key = fmt::format("{}_CORRUPT_{:04}{:02}{:02}T{:02}{:02}{:02}", kSaveKey, now.Year(),
                                  now.Month(), now.Day(), now.Hour(), now.Minute(), now.Second());
    std::string base = key;
    for (int n = 2; sky::Prefs::HasKey(key); ++n)
        key = base + "_" + std::to_string(n);
    // A stored value that is not text (an object, a number) is kept as it is, not as its dump.
    bool notText = sky::Prefs::HasKey(kSaveKey) && !sky::Prefs::IsString(kSaveKey);
    // If the value cannot be copied in its own type, its text form is stored instead, so something
    // is kept either way.
    if (!(notText && sky::Prefs::CopyValue(kSaveKey, key))) sky::Prefs::SetString(key, text);
    sky::Prefs::Save();
    sky::Log::Errorf("stored progress record in {} is damaged ({}); the old value is kept under \"{}\"",
                     sky::Prefs::Path(), why, key);
}

// Compares like with like: a text copy by its string, any other copy by its JSON text, which is
// the form LoadSaveGameData passes in for a stored value that is not text.
bool PlayerProgress::KeptAside(const std::string& text) {
    std::string prefix = std::string(kSaveKey) + "_CORRUPT_";
    for (const std::string& key : sky::Prefs::Keys()) {
        if (key.rfind(prefix, 0) != 0) continue;
        if (sky::Prefs::IsString(key) ? sky::Prefs::GetString(key) == text
                                      : sky::Prefs::GetJsonText(key) == text)
            return true;
    }
    return false;
}

// Ends with either the stored record, mended where needed, or a fresh one. A damaged value is put
// aside before the live record is replaced, because the next save overwrites the key. The fresh
// record is not written here; it reaches the store with the next save.
void PlayerProgress::LoadSaveGameData() {
    auto fresh = [this] {
        saveData = GameSaveData();
        saveData.InitData(FreeFighters(fighterTable()));
        firstLaunch = true;
    };
    if (sky::Prefs::HasKey(kSaveKey) && !sky::Prefs::IsString(kSaveKey)) {
        // Something other than text under the record's key: nothing to read, but not nothing.
        std::string raw = sky::Prefs::GetJsonText(kSaveKey);
        KeepCorruptRecord(raw, "the stored value is not text");
        fresh();
        return;
    }
    std::string text = sky::Prefs::GetString(kSaveKey);
    // Too short to be a record, as on a first start: treated as none, so nothing is kept aside.
    if (text.size() < size_t(kMinRecordLength)) {
        fresh();
        return;
    }
    // Read into a local, so an unusable text leaves nothing half-read in the live record.
    GameSaveData loaded;
    GameSaveData::ReadResult r = loaded.ReadText(text);
    if (!r.usable) {
        KeepCorruptRecord(text, r.errors.empty() ? "unreadable" : r.errors.front());
        fresh();
        return;
    }
    // A total of zero is rebuilt from the two separate counters: 3 and 4 give 7. A total already
    // counted is left alone.
    if (loaded.totalAdsWatched == 0)
        loaded.totalAdsWatched = SaturatingAdd(loaded.tolmirAdsWatched, loaded.orventAdsWatched);
    saveData = std::move(loaded);
    firstLaunch = false;
    // The fighters owned from the start can never be lost: a record whose list is missing, of the
    // wrong type or short of them gets them again.
    bool granted = false;
    // IsUnlockCharacter looks in saveData, so this has to follow the move above.
    for (const auto& name : FreeFighters(fighterTable()))
        if (!IsUnlockCharacter(name)) {
            saveData.unlockCharacter.push_back(name);
            granted = true;
        }
    if (granted)
        sky::Log::Warning("stored progress record lacked fighters owned from the start; granted again");
    if (!r.errors.empty()) {
        // The readable members are kept; the text is kept too, and the repaired record replaces
        // it at once, so the next start does not find the same damage again.
        std::string why = r.errors.front();
        for (size_t i = 1; i < r.errors.size(); ++i)
            why += "; " + r.errors[i];
        KeepCorruptRecord(text, why);
    }
    // One write covers both repairs, and comes before SettleLastRun starts changing balances. An
    // intact record is not rewritten here.
    if (granted || !r.errors.empty()) SaveGameData();
    SettleLastRun();
}

// Pays or gives back what the stored record still owes: a casino prize, a fight reward, and the
// cost of a fight that never began. Each debt is cleared in the same write that pays it, so a stop
// before that write leaves the debt for the next start, and a stop after it leaves nothing to pay
// twice.
void PlayerProgress::SettleLastRun() {
    if (saveData.pendingPrize) {
        sky::Log::Info("casino: paying the prize of a spin the last run did not finish");
        PayPendingPrize();
    }
    if (saveData.unclaimedReward > 0) {
        sky::Log::Infof("paying the {} Vesk of a fight whose reward the last run did not claim",
                        saveData.unclaimedReward);
        ClaimFightReward(saveData.unclaimedReward);
    }
    if (!saveData.fightPrepaid.Empty()) {
        // Copied first, because the debt is cleared before the amounts are used, and the log and
        // the notice need them as well.
        GameSaveData::FightPrepaid back = saveData.fightPrepaid;
        Commit commit(*this);
        saveData.fightPrepaid = {};
        if (back.diamond) AddDiamond(back.diamond);
        saveData.boostPower = SaturatingAdd(saveData.boostPower, back.boostPower);
        saveData.boostHp = SaturatingAdd(saveData.boostHp, back.boostHp);
        saveData.boostKi = SaturatingAdd(saveData.boostKi, back.boostKi);
        SaveGameData();
        sky::Log::Infof("giving back what was paid for a fight the last run never began: {} diamonds, "
                        "boosters {} power, {} health, {} energy",
                        back.diamond, back.boostPower, back.boostHp, back.boostKi);
        // The notice names the diamonds when there are any and the boosters otherwise; both are
        // given back in either case.
        std::string what = back.diamond ? fmt::format("revive began: your {} diamonds are", back.diamond)
                                        : std::string("match began: your boosters are");
        AddNotice("The last run ended before your " + what + " back.");
    }
}

// Replaces the amount owed rather than adding to it; a negative amount counts as 0. From this
// write on, a stopped run is paid at the next start.
void PlayerProgress::OweFightReward(int vesk) {
    saveData.unclaimedReward = std::max(0, vesk);
    SaveGameData();
}

// The amount paid may differ from the amount owed; the debt is cleared whole either way. AddVesk
// asks for the save, and the Commit holds it until both changes are made. The argument is a copy,
// so clearing unclaimedReward does not change it.
void PlayerProgress::ClaimFightReward(int amount) {
    Commit commit(*this);
    saveData.unclaimedReward = 0;
    AddVesk(amount);
}

void PlayerProgress::ForgoFightReward() {
    if (saveData.unclaimedReward == 0) return;
    saveData.unclaimedReward = 0;
    SaveGameData();
}

// Moves the cost out of the balances and notes it in fightPrepaid within one write, so
// SettleLastRun can give it back if the fight never begins. Costs add up: paying 5 diamonds twice
// before a fight notes 10. Balances are not checked here, so the cost must be one the player can
// pay.
void PlayerProgress::PrepayFight(const GameSaveData::FightPrepaid& cost) {
    Commit commit(*this);
    GameSaveData::FightPrepaid& p = saveData.fightPrepaid;
    if (cost.diamond) SpendDiamond(cost.diamond);
    saveData.boostPower = SaturatingAdd(saveData.boostPower, -int64_t(cost.boostPower));
    saveData.boostHp = SaturatingAdd(saveData.boostHp, -int64_t(cost.boostHp));
    saveData.boostKi = SaturatingAdd(saveData.boostKi, -int64_t(cost.boostKi));
    p.diamond = SaturatingAdd(p.diamond, cost.diamond);
    p.boostPower = SaturatingAdd(p.boostPower, cost.boostPower);
    p.boostHp = SaturatingAdd(p.boostHp, cost.boostHp);
    p.boostKi = SaturatingAdd(p.boostKi, cost.boostKi);
    SaveGameData();
}

// From here the cost is spent for good: with the note cleared, the next start has nothing to give
// back.
void PlayerProgress::FightBegan() {
    if (saveData.fightPrepaid.Empty()) return;
    saveData.fightPrepaid = {};
    SaveGameData();
}

// While a Commit is open the request is only noted; however many arrive, they become one write.
void PlayerProgress::SaveGameData() {
    if (commitDepth_ > 0) {
        saveWaiting_ = true;
        return;
    }
    WriteRecord();
}

void PlayerProgress::WriteRecord() {
    std::string text = saveData.ToText();
    // LoadSaveGameData would take so short a text for no record at all, so the stored one is left
    // in place. Callbacks still queued stay for a later write.
    if (text.size() < size_t(kMinRecordLength)) return;
    sky::Prefs::SetString(kSaveKey, text);
    // What waits for the disk goes with this write, which holds it: an earlier write still under
    // way does not. When this one fails, the wait is over without the news; the next menu setup
    // finds the same on disk and settles it then.
    auto waiting = std::make_shared<std::vector<std::function<void()>>>(std::move(afterStored_));
    // A moved-from vector has no guaranteed content, so it is emptied explicitly; otherwise a
    // callback could run again with a later write.
    afterStored_.clear();
    sky::Prefs::Save([waiting] {
        sky::Events::Emit("save", {{"key", kSaveKey}});
        for (auto& fn : *waiting)
            fn();
    });
}

PlayerProgress::Commit::Commit(PlayerProgress& dm) : dm_(dm) {
    ++dm_.commitDepth_;
}

// Only the outermost Commit writes, and only if a save was asked for. With two nested, the inner
// end takes the depth from 2 to 1 and writes nothing; the outer one reaches 0 and writes. The flag
// is cleared first, so a finished Commit leaves no request behind for the next.
PlayerProgress::Commit::~Commit() {
    if (--dm_.commitDepth_ > 0 || !dm_.saveWaiting_) return;
    dm_.saveWaiting_ = false;
    dm_.WriteRecord();
}

// Takes a reward once per id: the id and the goods enter the record in the same write, so neither
// can be stored without the other. An id already listed pays nothing and only calls `stored`.
void PlayerProgress::ApplyReward(const PendingReward& reward, std::function<void()> stored) {
    if (HasApplied(reward.id)) {
        if (stored) stored();
        return;
    }
    Commit commit(*this);
    saveData.appliedRewards.push_back(reward.id);
    if (reward.Diamond) AddDiamond(reward.Diamond);
    // ADS with price 0 touches neither balance, so the gift sends an unlock event but no currency
    // event.
    for (const auto& name : reward.Fighter)
        UnlockNewCharacter(CurrencyType::ADS, 0, name);
    // Queued before the Commit closes, because the write made at that point takes the queue along.
    if (stored) afterStored_.push_back(std::move(stored));
    SaveGameData();
}

void PlayerProgress::PayPendingPrize() {
    if (!saveData.pendingPrize) return;
    Commit commit(*this);
    // Copied before the reset, which destroys the stored prize.
    GameSaveData::PendingPrize prize = *saveData.pendingPrize;
    saveData.pendingPrize.reset();
    if (prize.vesk) AddVesk(prize.vesk);
    if (prize.diamond) AddDiamond(prize.diamond);
    // A fighter already owned is skipped, while the rest of the prize is still paid.
    if (!prize.fighter.empty() && !IsUnlockCharacter(prize.fighter))
        UnlockNewCharacter(CurrencyType::VESKE, 0, prize.fighter);
    SaveGameData();
}

bool PlayerProgress::HasApplied(const std::string& id) const {
    const auto& ids = saveData.appliedRewards;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Call this only once the entry with this id is gone from the other store on disk. Forgotten
// earlier, the id would no longer stop ApplyReward from paying that entry again at the next start.
// An unknown id causes no write.
void PlayerProgress::ForgetApplied(const std::string& id) {
    auto& ids = saveData.appliedRewards;
    auto it = std::find(ids.begin(), ids.end(), id);
    if (it == ids.end()) return;
    ids.erase(it);
    SaveGameData();
}

// Listeners are told after the balance has changed, so they read the new value. The event carries
// the amount asked for, which can exceed the real change when the balance tops out.
void PlayerProgress::AddVesk(int amount) {
    saveData.vesk = SaturatingAdd(saveData.vesk, amount);
    EmitCurrency(CurrencyType::VESKE, amount, saveData.vesk);
    SaveGameData();
}
// Does not refuse an amount above the balance: spending 150 out of 100 leaves -50, so the check
// belongs before the call. The amount is widened before it is negated, since the lowest 32-bit
// value has no positive counterpart.
void PlayerProgress::SpendVesk(int amount) {
    saveData.vesk = SaturatingAdd(saveData.vesk, -int64_t(amount));
    EmitCurrency(CurrencyType::VESKE, -int64_t(amount), saveData.vesk);
    SaveGameData();
}
void PlayerProgress::AddDiamond(int amount) {
    saveData.diamond = SaturatingAdd(saveData.diamond, amount);
    EmitCurrency(CurrencyType::DIAMOND, amount, saveData.diamond);
    SaveGameData();
}
void PlayerProgress::SpendDiamond(int amount) {
    saveData.diamond = SaturatingAdd(saveData.diamond, -int64_t(amount));
    EmitCurrency(CurrencyType::DIAMOND, -int64_t(amount), saveData.diamond);
    SaveGameData();
}

// Vesk and diamond prices are taken from their balance; with any other type the price is ignored.
// The name is appended whether owned or not, and whether the price can be paid is not checked.
void PlayerProgress::UnlockNewCharacter(CurrencyType type, int price, const std::string& name) {
    if (type == CurrencyType::VESKE) {
        saveData.vesk = SaturatingAdd(saveData.vesk, -int64_t(price));
        EmitCurrency(type, -int64_t(price), saveData.vesk);
    } else if (type == CurrencyType::DIAMOND) {
        saveData.diamond = SaturatingAdd(saveData.diamond, -int64_t(price));
        EmitCurrency(type, -int64_t(price), saveData.diamond);
    }
    saveData.unlockCharacter.push_back(name);
    sky::Events::Emit("unlock", {{"name", name}});
    SaveGameData();
}

bool PlayerProgress::IsUnlockCharacter(const std::string& name) const {
    const auto& list = saveData.unlockCharacter;
    return std::find(list.begin(), list.end(), name) != list.end();
}

// An unknown task gets a zero entry in memory, without a save. The result is a copy, so changing
// it does not alter the record.
DailyTaskData PlayerProgress::GetDailyMission(int taskID) {
    auto it = saveData.dailyTask.find(taskID);
    if (it == saveData.dailyTask.end()) it = saveData.dailyTask.emplace(taskID, DailyTaskData{}).first;
    return it->second;
}

// `num` is added to the progress, not set: 2 and then 3 give 5. Claimed state is kept for a known
// task.
void PlayerProgress::UpdateDailyMission(int taskID, int num) {
    auto it = saveData.dailyTask.find(taskID);
    if (it == saveData.dailyTask.end())
        saveData.dailyTask.emplace(taskID, DailyTaskData{num, false});
    else
        it->second.number_ = SaturatingAdd(it->second.number_, num);
    SaveGameData();
}

void PlayerProgress::ClaimedDailyMission(int taskID) {
    // operator[] creates a missing entry, so a task without progress can be claimed as well.
    saveData.dailyTask[taskID].isClaimed_ = true;
    SaveGameData();
}

void PlayerProgress::UpdateLoginReward(int day) {
    saveData.dayLogin = day;
    SaveGameData();
}

void PlayerProgress::ViewRewardedAds() {
    saveData.rewardVideoView = SaturatingAdd(saveData.rewardVideoView, 1);
    saveData.totalAdsWatched = SaturatingAdd(saveData.totalAdsWatched, 1);
    std::vector<std::string> unlocked;
    // For an ADS fighter unlock_price is a number of videos, compared with the total over all
    // days: a price of 5 unlocks at the fifth video. One video can unlock several fighters.
    for (const auto& f : fighterTable()) {
        if (f.price_type != CurrencyType::ADS || IsUnlockCharacter(f.name) ||
            f.unlock_price > saveData.totalAdsWatched)
            continue;
        saveData.unlockCharacter.push_back(f.name);
        sky::Events::Emit("unlock", {{"name", f.name}});
        unlocked.push_back(f.displayName.empty() ? f.name : f.displayName);
    }
    if (unlocked.empty()) return;
    std::string names = unlocked[0];
    // The last name is joined with "and", the others with commas: three names read "A, B and C".
    for (size_t i = 1; i < unlocked.size(); ++i)
        names += (i + 1 == unlocked.size() ? " and " : ", ") + unlocked[i];
    ShowMessage("You unlocked " + names + " by watching videos.");
}

void PlayerProgress::CheckResetNewDay() {
    // An unset (unspecified) date is a clock-face value already; a UTC one is compared by its
    // local calendar date, the date the player saw.
    const DateTime& last = saveData.lastLogin;
    int64_t lastDay = last.kind == DateTime::Kind::Utc ? last.ToLocal().DayNumber() : last.DayNumber();
    // Any other calendar day counts as new, an earlier one too. The day was worked out before the
    // reset, which overwrites lastLogin.
    if (lastDay == DateTimeHelper::GetTimeNow().DayNumber()) return;
    ResetDailyTask(true);
    saveData.playedDay = SaturatingAdd(saveData.playedDay, 1);
    SaveGameData();
}

// Changes memory only, so the caller has to save. Without `newday`, refreshDailyTaskReward keeps
// its value; all else, including the login date, is reset either way.
void PlayerProgress::ResetDailyTask(bool newday) {
    if (newday) saveData.refreshDailyTaskReward = false;
    saveData.doubleDailyTaskReward = false;
    saveData.rewardVideoView = 0;
    saveData.dailyTask = DailyTaskMap();
    saveData.lastLogin = DateTimeHelper::GetTimeNow();
}

bool PlayerProgress::isSoundOn() const {
    return SwitchOn("SoundOn");
}
void PlayerProgress::SetSoundOn(bool on) {
    SetSwitch("SoundOn", on);
}
bool PlayerProgress::isMusicOn() const {
    return SwitchOn("MusicOn");
}
void PlayerProgress::SetMusicOn(bool on) {
    SetSwitch("MusicOn", on);
}
bool PlayerProgress::isVibrateOn() const {
    return SwitchOn("VibrateOn");
}
void PlayerProgress::SetVibrateOn(bool on) {
    SetSwitch("VibrateOn", on);
    PlayerOptions::ApplyHaptics();
}

void PlayerProgress::AddNotice(const std::string& msg) {
    pendingNotice += (pendingNotice.empty() ? "" : " ") + msg;
}

// The notice is taken out before it is shown, so one added while showing is kept for next time.
// With no way to show it yet, it stays.
void PlayerProgress::ShowPendingNotice() {
    if (pendingNotice.empty() || !showMessage) return;
    std::string msg = std::move(pendingNotice);
    pendingNotice.clear();
    showMessage(msg);
}

// Tracks failing files by path, so the player is told once per outage. If A fails, then B, only A
// brings a message; the recovery is logged when the last of them is written again. Repeated
// reports for the same file change nothing.
void PlayerProgress::OnWriteHealth(const std::string& path, bool failing, const std::string& why) {
    auto it = std::find(failingFiles_.begin(), failingFiles_.end(), path);
    if (!failing) {
        if (it == failingFiles_.end()) return;
        failingFiles_.erase(it);
        if (failingFiles_.empty())
            sky::Log::Info("saves are written again; everything earned meanwhile is on disk");
        return;
    }
    if (it != failingFiles_.end()) return;
    failingFiles_.push_back(path);
    if (failingFiles_.size() > 1) return; // the player knows already
    // Told apart by the system's error text; any other wording gets the general folder message.
    std::string reason = why.find("No space left") != std::string::npos ? "the disk is full"
                                                                        : "the save folder cannot be written";
    ShowMessage("Your progress could not be saved: " + reason +
                ". The game keeps it and tries again at every save.");
}

// Progress lives in two places, the record and the save store, so both are written again. Under an
// open Commit the record waits for its end.
void PlayerProgress::RetryFailedSaves() {
    if (IsInstanceValid()) I()->SaveGameData();
    SaveStore::I().Save(true, true);
}

void PlayerProgress::ShowMessage(const std::string& msg) {
    if (showMessage) showMessage(msg);
}
