// Software-rendered pictures of a fight: the two puppets, a blast, a beam and the auras must show
// on the stage. Set SKYCLASH_FIGHT_SHOTS to a folder to keep the PNGs for a look by eye.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "backends/render/Offscreen.h"
#include "camera/BattleCamera.h"
#include "camera/CameraShake.h"
#include "platform/Backend.h"
#include "platform/Camera.h"
#include "tests/fighter/FightFixture.h"

namespace {

std::string ShotPath(const std::string& name) {
    const char* dir = std::getenv("SKYCLASH_FIGHT_SHOTS");
    std::filesystem::path p = dir ? dir : std::filesystem::temp_directory_path();
    return (p / name).string();
}

// How many pixels differ clearly between two pictures.
int Changed(const sky::PixelImage& a, const sky::PixelImage& b) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
        int d = std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
                std::abs(a.rgba[i + 2] - b.rgba[i + 2]);
        n += d > 60;
    }
    return n;
}

} // namespace

class FightLook : public FightTest {
protected:
    sky::PixelImage Shot(const std::string& name) {
        auto target = sky::OffscreenTarget::Create(1280, 720);
        EXPECT_NE(target, nullptr);
        if (!target) return {};
        sky::RenderScene(*engine, target->BeginFrame());
        std::string path = ShotPath(name);
        EXPECT_TRUE(target->SavePng(path));
        auto img = sky::LoadPng(path);
        EXPECT_TRUE(img.ok());
        return img.ok() ? img.value() : sky::PixelImage{};
    }
    void AddStage() {
        auto stage = sky::Assets::Instantiate("Map/AzurePlateau");
        ASSERT_TRUE(stage.ok()) << stage.error();
        // The test's own stage rectangle stays in force: take the picture's MapInfo out of the way.
        stage.value()->tag = "Untagged";
        rig = engine->CreateNode("CameraRig");
        rig->setPosition({0, 0, -30});
        cam = rig->AddComponent<BattleCamera>();
        sky::Node* camNode = rig->CreateChild("Main Camera");
        camNode->AddComponent<sky::Camera>()->orthographicSize = 130;
        camNode->AddComponent<CameraShake>();
    }
    sky::Node* rig = nullptr;
    BattleCamera* cam = nullptr;
};

TEST_F(FightLook, TheFightersBlastsBeamsAndAurasShowOnTheStage) {
    AddStage();
    Build(240, -120);
    cam->SetP(player->node(), npc->node());
    Step(10);
    const sky::PixelImage calm = Shot("fight_calm.png");

    // The opponent fires its beam; once it is out the player throws a blast into it.
    npc->SetKI(npc->maxKI);
    npc->ChangeState(npc->states.ultimateMove);
    Step(20);
    const sky::PixelImage charge = Shot("fight_charge.png");
    EXPECT_GT(Changed(calm, charge), 1000) << "the charge ball and aura show";
    Step(24);
    Press("KI");
    Step(8);
    const sky::PixelImage busy = Shot("fight_beam.png");
    EXPECT_GT(Changed(calm, busy), 2000) << "the blast and the beam show";

    // Later the player transforms.
    Step(90);
    player->ChangeState(player->states.idle);
    player->SetKI(player->maxKI);
    Hold("CHARGE");
    Step(12);
    Hold("CHARGE", false);
    const sky::PixelImage aura = Shot("fight_transform.png");
    EXPECT_GT(Changed(calm, aura), 1000) << "the transformation aura shows";
}

// An aura must not wash out the other fighter up close: of its parts only thin sparks are drawn
// in front of the fighters; glows, rings and shells go behind them.
TEST(FightLookData, OnlyThinSparksOfAnAuraAreDrawnInFrontOfTheFighters) {
    auto read = [](const std::string& name) {
        std::ifstream in(std::string(SKYCLASH_DEFAULT_DATA_DIR) + "/" + name + ".json");
        return nlohmann::json::parse(in);
    };
    int fighters = 0; // the fighters' drawing order
    std::function<void(const nlohmann::json&)> findFighter = [&](const nlohmann::json& j) {
        if (j.is_object()) {
            if (j.value("type", "") == "SkeletonAnimation") fighters = j.value("sortingOrder", 0);
            for (const auto& [k, v] : j.items())
                findFighter(v);
        } else if (j.is_array()) {
            for (const auto& v : j)
                findFighter(v);
        }
    };
    findFighter(read("Characters/PLAYER"));
    ASSERT_GT(fighters, 0);
    for (const char* aura : {"Effects/ChargeAura", "Effects/TransformAura", "Effects/SuperAura"}) {
        const nlohmann::json doc = read(aura);
        for (const auto& part : doc["children"])
            for (const auto& c : part["components"]) {
                if (c.value("sortingOrder", 0) <= fighters) continue;
                EXPECT_EQ(c.value("shape", ""), "Spark") << aura << "/" << part["name"];
                EXPECT_LE(c["colorStart"][3].get<float>(), 0.75f) << aura << "/" << part["name"];
            }
    }
}
