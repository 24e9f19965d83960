#include "battle/InGameManager.h"

#include "battle/FightCues.h"

#include <algorithm>
#include <fmt/format.h>

#include "audio/AudioHandle.h"
#include "audio/AudioManager.h"
#include "audio/AutoPlayAudio.h"
#include "battle/BattleFight.h"
#include "battle/FighterHud.h"
#include "battle/InGameGUI.h"
#include "battle/MatchSetup.h"
#include "boot/GlobalGUI.h"
#include "boot/SceneIndex.h"
#include "camera/BattleCamera.h"
#include "fighter/BaseCharacter.h"
#include "foundation/AccessOptions.h"
#include "foundation/CharacterInfo.h"
#include "foundation/ConfigBattleMap.h"
#include "foundation/ConfigFighter.h"
#include "foundation/ConfigGameMode.h"
#include "foundation/ConfigTables.h"
#include "foundation/GameConfig.h"
#include "foundation/MapInfo.h"
#include "platform/Assets.h"
#include "platform/Bindings.h"
#include "platform/Display.h"
#include "platform/Engine.h"
#include "platform/Events.h"
#include "platform/Haptics.h"
#include "platform/Log.h"
#include "platform/Pool.h"
#include "progress/PlayerProgress.h"

SKY_REGISTER_COMPONENT(InGameManager);

namespace {

// Only the total shown in the round label; nothing here ends a run when it is reached.
constexpr int kSurvivalOpponents = 5;

// Falls back to a scene search when the singleton is not registered. The result can still be null,
// so callers test it each time.
InGameGUI* Gui() {
    return InGameGUI::IsInstanceValid() ? InGameGUI::I() : sky::FindObjectOfType<InGameGUI>();
}

// Gives JSON null for a missing or destroyed fighter. The destroyed test must come before node()
// and the stats are read.
sky::Json FighterJson(const BaseCharacter* c) {
    if (!c || c->IsDestroyed()) return nullptr;
    sky::Vec3 p = c->node()->position();
    return {
        {"name", c->node()->name()},          {"hp", c->HP()},         {"maxHP", c->maxHP}, {"ki", c->KI()},
        {"powerLevel", c->currentPowerLevel}, {"position", {p.x, p.y}}};
}

} // namespace

void InGameManager::Awake() {
    SingletonMono<InGameManager>::Awake();
    // The battle's effect spawners find their pool by name.
    sky::Node* poolNode = sky::engine().CreateNode("InGameEffectPool");
    poolNode->setLocalPosition({0, 0, 0});
    poolNode->setLocalScale({1, 1, 1});
    poolNode->AddComponent<sky::SpawnPool>()->poolName = GameConfig::EFFECT_POOL_NAME;
    isMute = !PlayerProgress::I()->isSoundOn();
    AutoPlayAudio::muted = isMute;
    AccessOptions::Reload(); // this run's home may hold other settings than the last battle's
    sky::Events::SetDumpSection("battle", [this] { return ToJson(); });
}

InGameManager::InGameManager() = default;
InGameManager::~InGameManager() = default;

void InGameManager::OnDestroy() {
    fight.reset();
    sky::Bindings::SetTwoPlayers(false);
    if (SingletonMono<InGameManager>::IsInstanceValid() && I() == this) AutoPlayAudio::muted = false;
    sky::Events::SetDumpSection("battle", nullptr);
}

void InGameManager::Start() {
    // A driver made outside a battle scene (a screen under test asking for I()) builds nothing.
    sky::Scene* scene = sky::engine().activeScene();
    if (!scene || scene->buildIndex != SceneIndex::Battle) return;
    InitBattle();
    StartFight();
}

void InGameManager::Update() {
    // A window that loses focus stops any rumble in progress; the player is no longer holding it.
    bool focused = sky::Display::Focused();
    if (wasFocused_ && !focused) sky::Haptics::Cancel();
    wasFocused_ = focused;
    // The round's clock runs in fight frames (a hit-stop does not stop it; a pause does).
    if (phase != Phase::Fighting || roundFramesLeft < 0 || sky::Time().timeScale <= 0) return;
    if (roundFramesLeft > 0) --roundFramesLeft;
    if (InGameGUI* gui = Gui()) gui->SetTimeLeft((roundFramesLeft + 29) / 30);
    if (roundFramesLeft == 0) TimeUp();
}

int InGameManager::RoundSeconds() {
    const MatchSetup* gm = MatchSetup::I();
    const ConfigGameMode* modes = ConfigTables::configGameMode.get();
    const ConfigGameModeRecord* row =
        modes ? modes->GetRecord(ConfigGameModeRecord::KeyOf(gm->gameMode, gm->gameDifficulty)) : nullptr;
    if (!row || gm->gameMode == GameMode::TRAINING) return 0;
    return std::max(0, row->limit_time);
}

void InGameManager::StartRoundClock() {
    int seconds = RoundSeconds();
    roundFramesLeft = seconds > 0 ? seconds * 30 : -1;
    if (InGameGUI* gui = Gui()) gui->SetTimeLeft(seconds > 0 ? seconds : -1);
}

void InGameManager::TimeUp() {
    roundFramesLeft = -1;
    if (!playerP1 || !npcP2 || playerP1->isDead() || npcP2->isDead()) return;
    // Shares of each side's own maximum, compared without rounding.
    const int64_t player = int64_t{playerP1->HP()} * std::max(1, npcP2->maxHP);
    const int64_t npc = int64_t{npcP2->HP()} * std::max(1, playerP1->maxHP);
    const bool playerWins = player > npc;
    sky::Events::Emit("timeUp", {{"winner", playerWins      ? "player"
                                            : player == npc ? "draw"
                                                            : "npc"},
                                 {"playerHp", playerP1->HP()},
                                 {"npcHp", npcP2->HP()}});
    if (InGameGUI* gui = Gui()) gui->ShowCue(player == npc ? "TIME OVER - DRAW" : "TIME OVER");
    (playerWins ? npcP2 : playerP1)->OnDead();
}

GameDifficulty InGameManager::SavedDifficulty() {
    int d = PlayerProgress::I()->saveData.gameDifficulty;
    if (d < 0 || d > static_cast<int>(GameDifficulty::HELL)) return GameDifficulty::EASY;
    return static_cast<GameDifficulty>(d);
}

// Works on a copy, so the caller's table keeps its base values and a repeated build cannot
// multiply the boost. With a match, 333 health becomes 399.6 and is cut to 399. The player side
// passes EASY and the opponent HELL, so at HARD neither changes.
std::vector<CharacterInfo> InGameManager::LevelStatsFor(const std::vector<CharacterInfo>& table,
                                                        GameDifficulty saved, GameDifficulty boostedOn) {
    std::vector<CharacterInfo> copy = table;
    if (saved == boostedOn)
        for (CharacterInfo& c : copy)
            c.maxHP = static_cast<int>(static_cast<float>(c.maxHP) * 1.2f);
    return copy;
}

void InGameManager::InitBattle() {
    phase = Phase::Building;
    MatchSetup* gm = MatchSetup::I();
    const ConfigBattleMap* maps = ConfigTables::configBattleMap.get();
    if (!maps || gm->map < 0 || gm->map >= static_cast<int>(maps->records.size())) {
        sky::Log::Errorf("[InGameManager] no stage at row {}", gm->map);
    } else {
        std::string path = "Map/" + maps->records[static_cast<size_t>(gm->map)].map_asset;
        auto stage = sky::Assets::Instantiate(path);
        if (!stage.ok()) {
            // Instantiate has logged the error, naming the file.
        } else {
            stage.value()->setPosition({0, 0, 0});
            currentMap = stage.value()->GetComponent<MapInfo>();
            if (!currentMap)
                sky::Log::Errorf("{}: key \"components\": no MapInfo", sky::Assets::PathFor(path, ".json"));
        }
    }
    CreatePlayer();
    CreateNPC();
    if (playerP1 && npcP2) {
        playerP1->opponent = npcP2;
        npcP2->opponent = playerP1;
        BattleCamera::I()->SetP(playerP1->transform(), npcP2->transform());
    }
    sideRows[0] = gm->player;
    sideRows[1] = gm->npc;
    // Two people: the keyboard splits in two and the second pad plays for player 2.
    sky::Bindings::SetTwoPlayers(gm->p2Human);
    fight = std::make_unique<BattleFight>(*this);
    // The training room, and the debug drawings of every mode, come from the layer above.
    if (OnBattleBuilt()) OnBattleBuilt()(*this, gm->gameMode == GameMode::TRAINING);
    if (!GetComponent<FightCues>()) node()->AddComponent<FightCues>();
    if (InGameGUI* gui = Gui()) {
        bool survival = gm->gameMode == GameMode::SURVIVAL;
        gui->SetSurvivalRound(survival ? static_cast<int>(gm->arcadeLastEnemy.size()) + 1 : 0,
                              kSurvivalOpponents);
    }
}

BaseCharacter* InGameManager::CreateFighter(int row, const std::string& templatePath,
                                            GameDifficulty boostedOn, FighterHud* hub, sky::Node* spawn,
                                            int side) {
    const ConfigFighter* fighters = ConfigTables::configFighter.get();
    if (!fighters || row < 0 || row >= static_cast<int>(fighters->records.size())) {
        sky::Log::Errorf("[InGameManager] no fighter at row {}", row);
        return nullptr;
    }
    const ConfigFighterRecord& rec = fighters->records[static_cast<size_t>(row)];
    auto made = sky::Assets::Instantiate(templatePath);
    if (!made.ok()) {
        // Instantiate has logged the error, naming the file.
        return nullptr;
    }
    auto* fighter = made.value()->GetComponent<BaseCharacter>();
    if (!fighter) {
        sky::Log::Errorf("{}: key \"components\": no fighter controller",
                         sky::Assets::PathFor(templatePath, ".json"));
        sky::Destroy(made.value());
        return nullptr;
    }
    std::vector<CharacterInfo> levels;
    for (const std::string& name : rec.GetLevelData()) {
        auto info = LoadCharacterInfo(name);
        if (info.ok())
            levels.push_back(info.value());
        else
            sky::Log::Error(info.error());
    }
    // Two people fight on the table's values: the difficulty favours nobody.
    if (!MatchSetup::I()->p2Human) levels = LevelStatsFor(levels, SavedDifficulty(), boostedOn);
    if (hub) {
        hub->SetAvatar(rec.image);
        hub->SetAvatarFallback(rec.DisplayName(),
                               levels.empty() ? sky::Color::white() : levels.front().kiColor);
        hub->SetName(rec.DisplayName());
        if (MatchSetup::I()->p2Human) hub->SetPlayer(side, rec.DisplayName());
    }
    fighter->InitFighter(levels);
    if (fighter->audioHandle) fighter->audioHandle->SetSide(side);
    if (spawn) fighter->transform()->setPosition(spawn->position());
    return fighter;
}

void InGameManager::CreatePlayer() {
    InGameGUI* gui = Gui();
    playerP1 = CreateFighter(MatchSetup::I()->player, "Characters/PLAYER", GameDifficulty::EASY,
                             gui ? gui->p1Hud : nullptr, currentMap ? currentMap->p1SpawnPoint : nullptr, 0);
}

void InGameManager::CreateNPC() {
    InGameGUI* gui = Gui();
    // The second fighter: the AI, or player 2 when two people play on this machine.
    const char* side2 = MatchSetup::I()->p2Human ? "Characters/PLAYER2" : "Characters/AI";
    npcP2 = CreateFighter(MatchSetup::I()->npc, side2, GameDifficulty::HELL, gui ? gui->p2Hud : nullptr,
                          currentMap ? currentMap->p2SpawnPoint : nullptr, 1);
}

void InGameManager::PlayBoth(const std::string& anim) {
    if (playerP1 && !playerP1->IsDestroyed()) playerP1->PlayAnimation(anim);
    if (npcP2 && !npcP2->IsDestroyed()) npcP2->PlayAnimation(anim);
}

void InGameManager::SetPhase(Phase p) {
    phase = p;
    phaseStart = fightFrame;
}

// The start sequence, frame by frame: the fighters power up, the battle music starts and the
// cover lifts at half a second, READY shows at 1.5 s (the overlay follows startSequenceStart),
// FIGHT at 2.7 s, and at 3.5 s both fighters are let go.
namespace {
constexpr int kMusicAt = 15, kReadyAt = 45, kLetGoAt = 105;
// A survival exchange: the fallen opponent lies a second, the new one comes a frame later, shows
// itself the next frame, fights three seconds on and the fallen one goes three seconds after that.
constexpr int kFallenFor = 30, kNewEnemyAt = 1, kNewEnemyShowsAt = 2, kNewEnemyFightsAt = 92,
              kFallenGoesAfter = 90;
} // namespace

void InGameManager::StartFight() {
    SetPhase(Phase::Starting);
    startSequenceStart = fightFrame;
    PlayBoth("Tranform_2_2");
}

void InGameManager::StartSequenceStep(int frames) {
    if (frames == kMusicAt) {
        AudioManager::I()->PlayMusic(MusicIndex::BATTLE);
        if (GlobalGUI::IsInstanceValid() && GlobalGUI::I()->loadBattle)
            GlobalGUI::I()->loadBattle->HideLoadBattle();
    } else if (frames == kReadyAt) {
        PlayBoth("Tranform_2_2");
    } else if (frames == kLetGoAt) {
        SetPhase(Phase::Fighting);
        StartRoundClock();
        sky::Events::Emit("fightStart", {{"reborn", RebornCounter}});
        // What was paid for this fight (a revive, boosters) has bought it now.
        if (PlayerProgress::IsInstanceValid()) PlayerProgress::I()->FightBegan();
        if (playerP1 && !playerP1->IsDestroyed()) playerP1->StartFight();
        if (npcP2 && !npcP2->IsDestroyed()) npcP2->StartFight();
    }
}

void InGameManager::LateUpdate() {
    // A stopped clock (pause, the training room's frame step) stops the fight whole.
    if (sky::Time().timeScale <= 0) return;
    switch (phase) {
    case Phase::Starting:
        StartSequenceStep(PhaseFrames());
        break;
    case Phase::Exchanging:
        ExchangeStep(PhaseFrames());
        break;
    default:
        break;
    }
    if (exchangeAsked >= 0 && fellAt >= 0 && fightFrame - fellAt == kFallenFor) CreateNewNpcEnemy();
    if (oldNpcGoesAt >= 0 && fightFrame >= oldNpcGoesAt) {
        if (sky::Node* n = oldNpc.get()) sky::Destroy(n);
        oldNpc = nullptr;
        oldNpcGoesAt = -1;
    }
    ++fightFrame;
}

void InGameManager::BattleEnd(bool isWin) {
    battleEnded = true;
    battleWon = isWin;
    SetPhase(Phase::Ended);
    // The match state has the outcome already (FightHost::RecordPlayerWin / RecordPlayerLoss).
    sky::Events::Emit("battleEnd", {{"isWin", isWin}});
}

void InGameManager::AskNextEnemy() {
    exchangeAsked = fightFrame;
    fellAt = -1;
}

void InGameManager::FighterFell() {
    if (fellAt < 0) fellAt = fightFrame;
}

void InGameManager::CreateNewNpcEnemy() {
    MatchSetup::I()->NextEnemy();
    SetPhase(Phase::Exchanging);
    exchangeAsked = -1;
    fellAt = -1;
}

void InGameManager::ExchangeStep(int frames) {
    if (frames == kNewEnemyAt) {
        BringInNewEnemy();
    } else if (frames == kNewEnemyShowsAt && npcP2) {
        npcP2->PlaySound(SoundIndex::TELEPORT);
        npcP2->PlayAnimation("Tranform_2_2");
    } else if (frames == kNewEnemyFightsAt && npcP2) {
        SetPhase(Phase::Fighting);
        StartRoundClock();
        npcP2->StartFight();
        if (playerP1) BattleCamera::I()->SetP(playerP1->transform(), npcP2->transform());
        oldNpcGoesAt = fightFrame + kFallenGoesAfter;
    }
}

void InGameManager::BringInNewEnemy() {
    BaseCharacter* old = npcP2;
    oldNpc = old ? old->node() : nullptr;
    sky::Vec3 at = old ? old->node()->position() : sky::Vec3{};
    CreateNPC();
    if (!npcP2) return; // logged: the run cannot go on without an opponent
    sideRows[1] = MatchSetup::I()->npc;
    npcP2->transform()->setPosition(at + sky::Vec3{0, kNewEnemyRise, 0});
    if (playerP1) {
        playerP1->opponent = npcP2;
        npcP2->opponent = playerP1;
    }
    MatchSetup* gm = MatchSetup::I();
    if (InGameGUI* gui = Gui())
        gui->SetSurvivalRound(static_cast<int>(gm->arcadeLastEnemy.size()) + 1, kSurvivalOpponents);
    sky::Events::Emit("newEnemy", {{"npc", gm->npc}, {"defeated", gm->arcadeLastEnemy.size()}});
}

void InGameManager::Reborn() {
    // The result view offers a revive only below the cap; one asked for past it is refused.
    if (!CanReborn()) return;
    ++RebornCounter;
    if (!playerP1) return;
    battleEnded = false;
    playerP1->Reborn();
    BattleCamera::I()->ResetShow();
    sky::Events::Emit("reborn", {{"RebornCounter", RebornCounter}});
    StartFight();
}

void InGameManager::PersistMatch(sky::StateArchive& ar) {
    ar(fightFrame, phaseStart, startSequenceStart, exchangeAsked, fellAt, oldNpcGoesAt);
    ar(phase, RebornCounter, battleEnded, battleWon, roundFramesLeft);
    MatchSetup* gm = MatchSetup::I();
    ar(gm->isWin, gm->currentHP, gm->npc, gm->enemyAILv);
    ar(gm->arcadeLastEnemy);
}

void InGameManager::ChangeScene() {
    phase = Phase::Leaving;
    // Without the boot scene's covers (a screen under test) there is nothing to leave through.
    if (GlobalGUI::IsInstanceValid() && GlobalGUI::I()->loadMainMenu)
        GlobalGUI::I()->loadMainMenu->ShowBackground(SceneIndex::MainScene);
}

// Leaves the phase as it is; whether the game is paused is read from the overlay, as ToJson does.
void InGameManager::OnPause() {
    if (playerP1 && !playerP1->IsDestroyed()) playerP1->OnPause();
    if (npcP2 && !npcP2->IsDestroyed()) npcP2->OnPause();
}

void InGameManager::OnResume() {
    if (playerP1 && !playerP1->IsDestroyed()) playerP1->OnResume();
    if (npcP2 && !npcP2->IsDestroyed()) npcP2->OnResume();
}

// These names go into the dump, so changing one changes what its readers see. A value outside the
// enum gives "?".
const char* InGameManager::PhaseName(Phase p) {
    switch (p) {
    case Phase::Building:
        return "building";
    case Phase::Starting:
        return "starting";
    case Phase::Fighting:
        return "fighting";
    case Phase::Exchanging:
        return "exchanging";
    case Phase::Ended:
        return "ended";
    case Phase::Leaving:
        return "leaving";
    }
    return "?";
}

sky::Json InGameManager::ToJson() const {
    sky::Json hud = nullptr;
    if (InGameGUI* gui = Gui()) {
        auto panel = [](const FighterHud* h) -> sky::Json {
            if (!h) return nullptr;
            return {{"hp", h->hpRatio}, {"delayHp", h->delayRatio}, {"ki", h->kiText}};
        };
        hud = {{"p1", panel(gui->p1Hud)},
               {"p2", panel(gui->p2Hud)},
               {"lastShown", gui->lastShown},
               {"paused", gui->paused}};
    }
    sky::Json camera = nullptr;
    if (BattleCamera::IsInstanceValid()) {
        const framing::WorldRect v = BattleCamera::I()->CurrentView();
        camera = {{"view", {v.left, v.bottom, v.right, v.top}}};
    }
    // The whole fight's hash, as the sync test and replays compare it.
    sky::Json stateHash = nullptr;
    if (fight) stateHash = fmt::format("{:016x}", fight->Hash());
    return {{"phase", PhaseName(phase)},
            {"stateHash", stateHash},
            {"fightFrame", fightFrame},
            {"camera", camera},
            {"RebornCounter", RebornCounter},
            {"sMaxReborn", sMaxReborn},
            {"isMute", isMute},
            {"battleEnded", battleEnded},
            {"battleWon", battleWon},
            {"player", FighterJson(playerP1)},
            {"npc", FighterJson(npcP2)},
            {"hud", hud}};
}
