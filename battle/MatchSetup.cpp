/*
 * Keeps the choices that define a match and decides which view the menu scene opens on. Menu
 * screens, the survival run and battle requests each change the fields by their own route, and the
 * routes that need an opponent profile draw it after the difficulty is set. Loading the main scene
 * either enters a pending requested battle or shows defaultViewIndex, so the reset methods only
 * store a view there and the next scene load acts on it. The defeated-opponent list is shared: it
 * filters the random draw and sets the survival reward.
 */
#include "battle/MatchSetup.h"

#include <fmt/format.h>

#include <algorithm>
#include <tuple>

#include "boot/BootOptions.h"
#include "boot/BootSteps.h"
#include "boot/GlobalGUI.h"
#include "boot/SceneIndex.h"
#include "boot/ViewRouter.h"
#include "foundation/ConfigAI.h"
#include "foundation/ConfigBattleMap.h"
#include "foundation/ConfigFighter.h"
#include "foundation/ConfigGameMode.h"
#include "foundation/ConfigTables.h"
#include "foundation/DataErrors.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Events.h"
#include "platform/Log.h"
#include "progress/PlayerProgress.h"

SKY_REGISTER_COMPONENT_AS(MatchSetup, "GameManager");

// Both registrations capture this object, so OnDestroy has to take them back before it goes away.
void MatchSetup::Awake() {
    SingletonMono<MatchSetup>::Awake();
    sceneListener_ =
        sky::engine().AddSceneLoadedListener([this](sky::Scene& s) { OnLevelFinishedLoading(s, 0); });
    sky::Events::SetDumpSection("match", [this] { return ToJson(); });
}

void MatchSetup::OnDestroy() {
    // The engine may already be gone at shutdown, so it is checked first; -1 means no listener is
    // held, which makes a second call harmless.
    if (sceneListener_ >= 0 && sky::Engine::Current())
        sky::engine().RemoveSceneLoadedListener(sceneListener_);
    sceneListener_ = -1;
    sky::Events::SetDumpSection("match", nullptr);
}

// The boot sets the match defaults up once the progress is loaded.
static const bool bootStepAdded =
    BootSteps::Add(20, "GameDataDone", [](BootSteps::Done done) { MatchSetup::I()->Init(std::move(done)); });

// Replaces the initial EmptyView, so the first main scene load opens the menu. The callback is the
// boot step's completion signal and runs before this returns.
void MatchSetup::Init(std::function<void()> callback) {
    defaultViewIndex = ViewIndex::MenuView;
    if (callback) callback();
}

void MatchSetup::OnLevelFinishedLoading(const sky::Scene& scene, int /*mode*/) {
    if (scene.buildIndex != SceneIndex::MainScene) return;
    // A pending request takes precedence over the default view, which is then not shown on this
    // load.
    if (BootOptions::battle) {
        EnterRequestedBattle();
        return;
    }
    ViewRouter::SwitchView(defaultViewIndex, [] { GlobalGUI::I()->loadMainMenu->HideBackground(); });
}

void MatchSetup::OnPlay() {
    if (gameMode != GameMode::VERSUS) p2Human = false; // two people fight in VERSUS only
    switch (gameMode) {
    case GameMode::ARCADE:
    case GameMode::SURVIVAL:
        RandomNewEnemy();
        break;
    case GameMode::VERSUS:
        RandomEnemyAI();
        break;
    case GameMode::TRAINING:
        break; // the chosen opponent and its profile stay
    }
    ViewRouter::SwitchView(ViewIndex::PrepareFightView);
}

// Needs gameDifficulty to be set already. On a missing table or an empty list the previous
// enemyAILv stays in force.
void MatchSetup::RandomEnemyAI() {
    if (!ConfigTables::configAI) {
        sky::Log::Error("[MatchSetup] RandomEnemyAI: the AI table is not loaded");
        return;
    }
    auto profiles = ConfigTables::configAI->GetAiLevel(static_cast<int>(gameDifficulty));
    if (profiles.empty()) {
        // Nothing to draw from: keep the current profile rather than pick out of an empty list.
        sky::Log::Errorf("[MatchSetup] no AI profile for difficulty {}", static_cast<int>(gameDifficulty));
        return;
    }
    // Range must exclude its upper bound, as the result indexes the list: with 3 profiles it
    // yields 0 to 2. The profile's id is stored, not its position in this list.
    enemyAILv = profiles[static_cast<size_t>(sky::Rand().Range(0, static_cast<int>(profiles.size())))].id;
}

// Draws evenly among the rows that are released, are not the player's own fighter and are not in
// arcadeLastEnemy. The row index is the fighter's identity here, so it is what npc and the list
// hold.
void MatchSetup::RandomNewEnemy() {
    if (!ConfigTables::configFighter) {
        sky::Log::Error("[MatchSetup] RandomNewEnemy: the fighter table is not loaded");
        return;
    }
    std::vector<int32_t> candidates;
    const auto& rows = ConfigTables::configFighter->records;
    for (int32_t i = 0; i < static_cast<int32_t>(rows.size()); ++i) {
        if (rows[static_cast<size_t>(i)].price_type == CurrencyType::COMMING_SOON) continue;
        if (i == player) continue;
        if (std::find(arcadeLastEnemy.begin(), arcadeLastEnemy.end(), i) != arcadeLastEnemy.end()) continue;
        candidates.push_back(i);
    }
    // With no candidate npc keeps its old value, and the AI profile is still drawn again below.
    if (candidates.empty()) {
        sky::Log::Error("[MatchSetup] no fighter left to face");
    } else {
        npc = candidates[static_cast<size_t>(sky::Rand().Range(0, static_cast<int>(candidates.size())))];
    }
    RandomEnemyAI();
}

void MatchSetup::RandomMap() {
    int count = ConfigTables::configBattleMap ? ConfigTables::configBattleMap->Count() : 0;
    if (count <= 0) {
        sky::Log::Error("[MatchSetup] RandomMap: no stage to pick");
        return;
    }
    map = sky::Rand().Range(0, count);
}

void MatchSetup::NextEnemy() {
    // Must come before the draw: it records the opponent just beaten while npc still holds it, and
    // so keeps that fighter from being drawn again.
    arcadeLastEnemy.push_back(npc);
    RandomNewEnemy();
    RandomMap();
    defaultViewIndex = ViewIndex::PrepareFightView;
}

void MatchSetup::ResetNewMatch() {
    guidedFight = false;
    currentHP = 0;
    // Cleared before the draw, so that opponents of the previous run can be picked again.
    arcadeLastEnemy.clear();
    RandomNewEnemy();
    RandomMap();
    defaultViewIndex = ViewIndex::PrepareFightView;
}

// Unlike ResetNewMatch, leaves npc, map and enemyAILv alone, so the chosen opponent and stage
// carry over.
void MatchSetup::ResetVersusMatch() {
    guidedFight = false;
    currentHP = 0;
    arcadeLastEnemy.clear();
    defaultViewIndex = ViewIndex::PrepareFightView;
}

void MatchSetup::StartGuidedFight() {
    int fighters = ConfigTables::configFighter ? ConfigTables::configFighter->Count() : 0;
    int last = PlayerProgress::I()->saveData.lastHeroChoose;
    // The saved row may be unset or beyond the current table; row 0 then stands in.
    player = last >= 0 && last < fighters ? last : 0;
    // Keeps the two sides different: player 0 meets row 1, any other player meets row 0.
    npc = player == 0 ? 1 : 0;
    map = 0;
    gameMode = GameMode::ARCADE;
    gameDifficulty = GameDifficulty::EASY;
    BoostPower = BoostHp = BoostKi = false;
    arcadeLastEnemy.clear();
    currentHP = 0;
    totalBonus = 0;
    guidedFight = true;
    RandomEnemyAI();
    ViewRouter::SwitchView(ViewIndex::PrepareFightView);
}

void MatchSetup::ClearToMenu() {
    guidedFight = false;
    p2Human = false;
    currentHP = 0;
    totalBonus = 0;
    arcadeLastEnemy.clear();
    // onlineMatch is read here but not cleared, so the online screen stays the destination until
    // other code resets the flag.
    defaultViewIndex = onlineMatch ? ViewIndex::OnlineView : ViewIndex::SelectModeView;
}

// Outside survival the reward is the table's figure. In survival it grows with the opponents
// beaten: for a record of 100, zero to four wins give 0, 50, 200, 400 and 600. Halving is integer
// division, so 75 gives 37 after one win.
int32_t MatchSetup::GetVeskeReward() const {
    const ConfigGameModeRecord* record =
        ConfigTables::configGameMode
            ? ConfigTables::configGameMode->GetRecord(ConfigGameModeRecord::KeyOf(gameMode, gameDifficulty))
            : nullptr;
    if (!record) {
        sky::Log::Errorf("[MatchSetup] no game mode record {}",
                         ConfigGameModeRecord::KeyOf(gameMode, gameDifficulty));
        return 0;
    }
    // Two people on one machine play for the fun of it: one of them could otherwise let the other
    // win fight after fight for the reward.
    if (p2Human) return 0;
    if (gameMode != GameMode::SURVIVAL) return record->reward;
    int n = static_cast<int>(arcadeLastEnemy.size());
    if (n == 0) return 0;
    if (n == 1) return record->reward / 2;
    if (n == 2) return record->reward * 2;
    return record->reward * (2 * n - 2);
}

void MatchSetup::ApplyBattleRequest(const BattleRequest& req) {
    player = req.player;
    npc = req.npc;
    map = req.map;
    gameMode = req.mode;
    gameDifficulty = req.difficulty;
    // The mode screen saves the chosen difficulty; the battle reads the saved one for its health factors.
    if (PlayerProgress::I()->saveData.gameDifficulty != static_cast<int32_t>(req.difficulty)) {
        // Written only when it differs, which avoids saving the progress for an unchanged
        // difficulty.
        PlayerProgress::I()->saveData.gameDifficulty = static_cast<int32_t>(req.difficulty);
        PlayerProgress::I()->SaveGameData();
    }
    bool practice = req.mode == GameMode::TRAINING; // no booster in practice
    BoostPower = req.boostPower && !practice;
    BoostHp = req.boostHp && !practice;
    BoostKi = req.boostKi && !practice;
    practiceRequest = req.practice;
    guidedFight = false;
    p2Human = req.p2Human && req.mode == GameMode::VERSUS;
    arcadeLastEnemy.clear();
    currentHP = 0;
    // Drawn last because it reads the gameDifficulty set above; the opponent and stage stay as
    // requested.
    RandomEnemyAI();
    defaultViewIndex = ViewIndex::PrepareFightView;
}

void MatchSetup::EnterRequestedBattle() {
    // A copy, since the reset on the next line destroys the stored request.
    BattleRequest req = *BootOptions::battle;
    BootOptions::battle.reset(); // once: a return to the menu later shows the menu
    // The rows are checked against the loaded tables: a request past their end is bad input.
    auto rows = [](const auto& table) { return table ? static_cast<int>(table->records.size()) : 0; };
    // A table that is not loaded counts as 0 rows, so every index into it is rejected below.
    int fighters = rows(ConfigTables::configFighter), maps = rows(ConfigTables::configBattleMap);
    for (auto [key, value, count] : {std::tuple{"player", req.player, fighters},
                                     std::tuple{"npc", req.npc, fighters}, std::tuple{"map", req.map, maps}})
        if (value < 0 || value >= count) {
            DataErrors::I().Report(fmt::format("--battle: {}={}: the {} table has rows 0 to {}", key, value,
                                               std::string(key) == "map" ? "stage" : "fighter", count - 1));
            return;
        }
    // Reached only when all three rows are valid, so a rejected request leaves the match state as
    // it was.
    ApplyBattleRequest(req);
    sky::Events::Emit("battleRequest", {{"request", req.ToString()}});
    // Straight to the battle, the way the fight-preparation view enters one: the battle cover
    // comes up over the menu cover, then the menu shows its empty view and its cover goes away.
    GlobalGUI::I()->loadBattle->EnterBattle([] {
        ViewRouter::SwitchView(ViewIndex::EmptyView);
        GlobalGUI::I()->loadMainMenu->HideBackground();
    });
}

// Some keys are not spelled like their fields (isPrefectWin, gameDifficult); a reader of the dump
// has to use the keys as written here.
sky::Json MatchSetup::ToJson() const {
    return sky::Json{{"player", player},
                     {"npc", npc},
                     {"map", map},
                     {"currentHP", currentHP},
                     {"isWin", isWin},
                     {"isPrefectWin", isPerfectWin},
                     {"totalBonus", totalBonus},
                     {"gameMode", gameMode},
                     {"gameDifficult", gameDifficulty},
                     {"defaultViewIndex", static_cast<int>(defaultViewIndex)},
                     {"BoostPower", BoostPower},
                     {"BoostHp", BoostHp},
                     {"BoostKi", BoostKi},
                     {"enemyAILv", enemyAILv},
                     {"p2Human", p2Human},
                     {"arcadeLastEnemy", arcadeLastEnemy}};
}
