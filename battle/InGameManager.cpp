#include "battle/InGameManager.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "audio/AutoPlayAudio.h"
#include "battle/FighterHud.h"
#include "battle/GameManager.h"
#include "battle/InGameGUI.h"
#include "boot/GlobalGUI.h"
#include "boot/SceneIndex.h"
#include "camera/BattleCamera.h"
#include "fighter/BaseCharacter.h"
#include "foundation/AccessOptions.h"
#include "foundation/CharacterInfo.h"
#include "foundation/ConfigBattleMap.h"
#include "foundation/ConfigDataManager.h"
#include "foundation/ConfigFighter.h"
#include "foundation/ConfigGameMode.h"
#include "foundation/GameConfig.h"
#include "foundation/MapInfo.h"
#include "platform/Assets.h"
#include "platform/Display.h"
#include "platform/Engine.h"
#include "platform/Events.h"
#include "platform/Haptics.h"
#include "platform/Log.h"
#include "platform/Pool.h"
#include "progress/DataManager.h"

SKY_REGISTER_COMPONENT(InGameManager);

namespace {

constexpr int kSurvivalOpponents = 5;

InGameGUI* Gui() {
    return InGameGUI::IsInstanceValid() ? InGameGUI::I() : sky::FindObjectOfType<InGameGUI>();
}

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
    isMute = !DataManager::I()->isSoundOn();
    AutoPlayAudio::muted = isMute;
    AccessOptions::Reload(); // this run's home may hold other settings than the last battle's
    sky::Events::SetDumpSection("battle", [this] { return ToJson(); });
}

void InGameManager::OnDestroy() {
    if (SingletonMono<InGameManager>::IsInstanceValid() && I() == this) AutoPlayAudio::muted = false;
    sky::Events::SetDumpSection("battle", nullptr);
}

void InGameManager::Start() {
    // A driver made outside a battle scene (a screen under test asking for I()) builds nothing.
    sky::Scene* scene = sky::engine().activeScene();
    if (!scene || scene->buildIndex != SceneIndex::Battle) return;
    InitBattle();
    StartRoutine("StartFight", StartFight());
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
    const GameManager* gm = GameManager::I();
    const ConfigGameMode* modes = ConfigDataManager::configGameMode.get();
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
    int d = DataManager::I()->saveData.gameDifficulty;
    if (d < 0 || d > static_cast<int>(GameDifficulty::HELL)) return GameDifficulty::EASY;
    return static_cast<GameDifficulty>(d);
}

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
    GameManager* gm = GameManager::I();
    const ConfigBattleMap* maps = ConfigDataManager::configBattleMap.get();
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
        playerP1->_opponent = npcP2;
        npcP2->_opponent = playerP1;
        BattleCamera::I()->SetP(playerP1->transform(), npcP2->transform());
    }
    // The training room, and the debug drawings of every mode, come from the layer above.
    if (OnBattleBuilt()) OnBattleBuilt()(*this, gm->gameMode == GameMode::TRAINING);
    if (InGameGUI* gui = Gui()) {
        bool survival = gm->gameMode == GameMode::SURVIVAL;
        gui->SetSurvivalRound(survival ? static_cast<int>(gm->arcadeLastEnemy.size()) + 1 : 0,
                              kSurvivalOpponents);
    }
}

BaseCharacter* InGameManager::CreateFighter(int row, const std::string& templatePath,
                                            GameDifficulty boostedOn, FighterHud* hub, sky::Node* spawn) {
    const ConfigFighter* fighters = ConfigDataManager::configFighter.get();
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
    levels = LevelStatsFor(levels, SavedDifficulty(), boostedOn);
    if (hub) {
        hub->SetAvatar(rec.image);
        hub->SetAvatarFallback(rec.DisplayName(),
                               levels.empty() ? sky::Color::white() : levels.front().kiColor);
        hub->SetName(rec.DisplayName());
    }
    fighter->InitFighter(levels);
    if (spawn) fighter->transform()->setPosition(spawn->position());
    return fighter;
}

void InGameManager::CreatePlayer() {
    InGameGUI* gui = Gui();
    playerP1 = CreateFighter(GameManager::I()->player, "Characters/PLAYER", GameDifficulty::EASY,
                             gui ? gui->p1Hud : nullptr, currentMap ? currentMap->p1SpawnPoint : nullptr);
}

void InGameManager::CreateNPC() {
    InGameGUI* gui = Gui();
    npcP2 = CreateFighter(GameManager::I()->npc, "Characters/AI", GameDifficulty::HELL,
                          gui ? gui->p2Hud : nullptr, currentMap ? currentMap->p2SpawnPoint : nullptr);
}

void InGameManager::PlayBoth(const std::string& anim) {
    if (playerP1 && !playerP1->IsDestroyed()) playerP1->PlayAnimation(anim);
    if (npcP2 && !npcP2->IsDestroyed()) npcP2->PlayAnimation(anim);
}

sky::Routine InGameManager::StartFight() {
    phase = Phase::Starting;
    PlayBoth("Tranform_2_2");
    co_await sky::WaitForSeconds(0.5f);
    AudioManager::I()->PlayMusic(MusicIndex::BATTLE);
    if (GlobalGUI::IsInstanceValid() && GlobalGUI::I()->loadBattle)
        GlobalGUI::I()->loadBattle->HideLoadBattle();
    co_await sky::WaitForSeconds(1);
    if (InGameGUI* gui = Gui()) gui->ExecuteReadyFX();
    PlayBoth("Tranform_2_2");
    co_await sky::WaitForSeconds(1.2f);
    if (InGameGUI* gui = Gui()) gui->ExecuteFightFX();
    co_await sky::WaitForSeconds(0.8f);
    if (InGameGUI* gui = Gui()) gui->ShowMenuButton(true);
    phase = Phase::Fighting;
    StartRoundClock();
    sky::Events::Emit("fightStart", {{"reborn", RebornCounter}});
    if (playerP1 && !playerP1->IsDestroyed()) playerP1->StartFight();
    if (npcP2 && !npcP2->IsDestroyed()) npcP2->StartFight();
}

void InGameManager::BattleEnd(bool isWin) {
    battleEnded = true;
    battleWon = isWin;
    phase = Phase::Ended;
    // The match state has the outcome already (FightHost::RecordPlayerWin / RecordPlayerLoss).
    sky::Events::Emit("battleEnd", {{"isWin", isWin}});
    if (InGameGUI* gui = Gui()) {
        if (isWin)
            gui->ExecuteWinFX();
        else
            gui->ExecuteLoseFX();
    }
}

void InGameManager::CreateNewNpcEnemy() {
    GameManager::I()->NextEnemy();
    phase = Phase::Exchanging;
    StartRoutine("SpawnNewNpc", SpawnNewNpc());
}

sky::Routine InGameManager::SpawnNewNpc() {
    co_await sky::NextFrame{};
    BaseCharacter* old = npcP2;
    oldNpc = old ? old->node() : nullptr;
    sky::Vec3 at = old ? old->node()->position() : sky::Vec3{};
    CreateNPC();
    if (!npcP2) co_return; // logged: the run cannot go on without an opponent
    npcP2->transform()->setPosition(at + sky::Vec3{0, kNewEnemyRise, 0});
    if (playerP1) {
        playerP1->_opponent = npcP2;
        npcP2->_opponent = playerP1;
    }
    GameManager* gm = GameManager::I();
    if (InGameGUI* gui = Gui())
        gui->SetSurvivalRound(static_cast<int>(gm->arcadeLastEnemy.size()) + 1, kSurvivalOpponents);
    sky::Events::Emit("newEnemy", {{"npc", gm->npc}, {"defeated", gm->arcadeLastEnemy.size()}});
    co_await sky::NextFrame{};
    npcP2->PlaySound(SoundIndex::TELEPORT);
    npcP2->PlayAnimation("Tranform_2_2");
    co_await sky::WaitForSeconds(3);
    phase = Phase::Fighting;
    StartRoundClock();
    npcP2->StartFight();
    if (playerP1) BattleCamera::I()->SetP(playerP1->transform(), npcP2->transform());
    co_await sky::WaitForSeconds(3);
    if (sky::Node* n = oldNpc.get()) sky::Destroy(n);
    oldNpc = nullptr;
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
    StartRoutine("StartFight", StartFight());
}

void InGameManager::ChangeScene() {
    phase = Phase::Leaving;
    // Without the boot scene's covers (a screen under test) there is nothing to leave through.
    if (GlobalGUI::IsInstanceValid() && GlobalGUI::I()->loadMainMenu)
        GlobalGUI::I()->loadMainMenu->ShowBackground(SceneIndex::MainScene);
}

void InGameManager::OnPause() {
    if (playerP1 && !playerP1->IsDestroyed()) playerP1->OnPause();
    if (npcP2 && !npcP2->IsDestroyed()) npcP2->OnPause();
}

void InGameManager::OnResume() {
    if (playerP1 && !playerP1->IsDestroyed()) playerP1->OnResume();
    if (npcP2 && !npcP2->IsDestroyed()) npcP2->OnResume();
}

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
    return {{"phase", PhaseName(phase)},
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
