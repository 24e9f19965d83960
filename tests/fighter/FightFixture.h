// A small headless fight for scenario tests: a stage, the player's fighter and the opponent built
// from their real templates and stat assets, the opponent's AI switched off so that only the test
// moves it, and helpers to press the player's controls and to watch the fight's events.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/MatchSetup.h"
#include "fighter/PlayerControl.h"
#include "foundation/CharacterInfo.h"
#include "foundation/ConfigAI.h"
#include "foundation/ConfigTables.h"
#include "foundation/MapInfo.h"
#include "opponent/AIControl.h"
#include "opponent/NpcControl.h"
#include "platform/Assets.h"
#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Events.h"
#include "platform/Input.h"
#include "platform/Log.h"

inline std::vector<CharacterInfo> LoadLevels(const std::vector<std::string>& names) {
    std::vector<CharacterInfo> out;
    for (const std::string& n : names) {
        auto r = LoadCharacterInfo(n);
        EXPECT_TRUE(r.ok()) << r.error();
        if (r.ok()) out.push_back(r.value());
    }
    return out;
}

class FightTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 30;

    void SetUp() override {
        sky::Log::SetConsole(false);
        errorSink = sky::Log::AddSink([this](sky::LogLevel l, const std::string& m) {
            if (l == sky::LogLevel::Error) errors.push_back(m);
        });
        sky::EngineConfig cfg;
        cfg.seed = 11;
        engine = std::make_unique<sky::Engine>(cfg, sky::CreateHeadlessBackend()); // records the rumble
        sky::Rand().Seed(11);
        sky::Input::Reset();
        sky::Assets::SetRoot(SKYCLASH_DEFAULT_DATA_DIR);
        ConfigTables::configAI = std::make_shared<ConfigAI>();
        gm = MatchSetup::I();
        // The opponent looks up its AI profile; give it one so the scene logs no missing data.
        ConfigAIRecord profile;
        profile.id = gm->GetEnemyAILevel();
        ConfigTables::configAI->records.push_back(profile);
        gm->gameMode = GameMode::ARCADE;
        gm->BoostHp = gm->BoostKi = gm->BoostPower = false;
        listener = sky::Events::AddListener([this](const nlohmann::json& j) { events.push_back(j); });

        sky::Node* map = engine->CreateNode("Map");
        map->tag = "MAP";
        mapInfo = map->AddComponent<MapInfo>();
        mapInfo->left = -600;
        mapInfo->right = 600;
        mapInfo->ground = -200;
        mapInfo->sky = 400;
    }

    void TearDown() override {
        sky::Events::RemoveListener(listener);
        sky::Log::RemoveSink(errorSink);
        sky::Input::Reset();
        engine.reset();
        ConfigTables::configAI.reset();
    }

    // Both fighters in the air at the same height, `gap` apart, the player on the left.
    void Build(float gap = 300, float y = 0, std::vector<std::string> playerLevels = {"kairen_0", "kairen_1"},
               std::vector<std::string> npcLevels = {"sora_0", "sora_1"}) {
        auto p = sky::Assets::Instantiate("Characters/PLAYER");
        ASSERT_TRUE(p.ok()) << p.error();
        auto n = sky::Assets::Instantiate("Characters/AI");
        ASSERT_TRUE(n.ok()) << n.error();
        player = p.value()->GetComponent<PlayerControl>();
        npc = n.value()->GetComponent<NpcControl>();
        ASSERT_TRUE(player && npc);
        p.value()->setPosition({-gap / 2, y, 0});
        n.value()->setPosition({gap / 2, y, 0});
        player->InitFighter(LoadLevels(playerLevels));
        npc->InitFighter(LoadLevels(npcLevels));
        player->opponent = npc;
        npc->opponent = player;
        player->StartFight();
        npc->StartFight();
        // The opponent thinks through its AI; without a fighter to steer the AI leaves it be.
        npc->aiControl->owner = nullptr;
        Step();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine->Step(kDt);
    }
    void Hold(const char* button, bool held = true) { sky::Input::SetButton("test", button, held); }
    // Presses a button for one frame and releases it.
    void Press(const char* button) {
        Hold(button);
        Step();
        Hold(button, false);
    }
    void Stick(float x, float y) {
        sky::Input::SetAxis("test", "Horizontal", x);
        sky::Input::SetAxis("test", "Vertical", y);
    }
    // Two fighters 300 apart fire their ultimates at once, so their beams lock in a struggle.
    void BothFireUltimates() {
        Build(300);
        npc->SetKI(npc->maxKI);
        Hold("CHARGE");
        Step();
        player->SetKI(player->maxKI); // raised once charging: full energy on entry would transform
        Press("KI");
        Hold("CHARGE", false);
        npc->ChangeState(npc->states.ultimateMove);
        ASSERT_EQ(player->stateID(), StateID::UltimateMoveStateID);
    }
    // Steps until the predicate holds, at most `frames` frames; false when it never did.
    template <class P> bool StepUntil(P pred, int frames = 300) {
        for (int i = 0; i < frames; ++i) {
            if (pred()) return true;
            Step();
        }
        return pred();
    }

    std::vector<nlohmann::json> Events(const std::string& type, const std::string& fighter = "") const {
        std::vector<nlohmann::json> out;
        for (const auto& e : events)
            if (e.value("type", "") == type &&
                (fighter.empty() || e.value("fighter", e.value("victim", "")) == fighter))
                out.push_back(e);
        return out;
    }
    std::vector<std::string> StateClasses(const std::string& fighter) const {
        std::vector<std::string> out;
        for (const auto& e : Events("state", fighter))
            out.push_back(e.value("class", ""));
        return out;
    }
    const HitData& Hit(BaseCharacter* who, HitDataIndexName i) {
        const HitData* h = who->GetHitData(i);
        EXPECT_NE(h, nullptr);
        static HitData none;
        return h ? *h : none;
    }

    std::unique_ptr<sky::Engine> engine;
    MatchSetup* gm = nullptr;
    MapInfo* mapInfo = nullptr;
    PlayerControl* player = nullptr;
    NpcControl* npc = nullptr;
    std::vector<nlohmann::json> events;
    std::vector<std::string> errors;
    int listener = 0, errorSink = 0;
};
