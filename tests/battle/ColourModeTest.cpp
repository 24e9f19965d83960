// Every colour that tells the player something stays apart for the eyes each colour mode is for.
// The HUD of a real battle and the hit-box view are rendered in each mode and their colours read
// from the pixels; the hit and block sparks come from their effect templates, the edge markers
// from the battle camera and the mission states from the palette the daily-missions panel sets.
// Each colour is seen through the simulated eye (tests/battle/ColourVision.h: Machado et al. 2009,
// severity 1) and every pair that must be told apart needs a CIEDE2000 distance of at least
// kMinDistance. Set SKYCLASH_COLOUR_SHOTS to a folder to keep the pictures and the table.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <fmt/format.h>

#include "backends/render/Offscreen.h"
#include "battle/FighterHud.h"
#include "camera/BattleCamera.h"
#include "fighter/CheckAtkCollider.h"
#include "foundation/AccessOptions.h"
#include "foundation/ColourPalette.h"
#include "platform/Ads.h"
#include "platform/Assets.h"
#include "platform/Camera.h"
#include "platform/ParticleEmitter.h"
#include "platform/Physics.h"
#include "skills/HitboxArea.h"
#include "skills/KiBlast.h"
#include "tests/battle/BattleFixture.h"
#include "tests/battle/ColourVision.h"
#include "training/HitboxOverlay.h"

namespace {

using vision::Eye;

// Clearly different at a glance: well past the 2-3 units of a just-noticeable difference, about
// the distance between a saturated blue and a saturated cyan.
constexpr double kMinDistance = 20;

struct Swatch {
    std::string group; // colours told apart from each other
    std::string name;
    sky::Color colour;
};

// The eyes a mode is made for, besides normal vision.
std::vector<Eye> EyesOf(ColourMode m) {
    switch (m) {
    case ColourMode::RedGreen:
        return {Eye::Normal, Eye::Protan, Eye::Deutan};
    case ColourMode::BlueYellow:
        return {Eye::Normal, Eye::Tritan};
    case ColourMode::Normal:
        break;
    }
    return {}; // the game's own look: measured for the table, held to nothing
}

std::string ShotDir() {
    const char* d = std::getenv("SKYCLASH_COLOUR_SHOTS");
    return d ? d : "";
}

sky::Color Pixel(const sky::OffscreenTarget& t, float x, float y) {
    return t.PixelAt(static_cast<int>(x), static_cast<int>(y)).WithAlpha(1);
}

float Distance(sky::Color a, sky::Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

// The pixel of a rectangle (screen, y down) furthest from `ground`: the core of a glyph or a line.
sky::Color Strongest(const sky::OffscreenTarget& t, float x0, float y0, float x1, float y1,
                     sky::Color ground) {
    sky::Color best = ground;
    for (int y = static_cast<int>(y0); y <= static_cast<int>(y1); ++y)
        for (int x = static_cast<int>(x0); x <= static_cast<int>(x1); ++x)
            if (sky::Color c = Pixel(t, static_cast<float>(x), static_cast<float>(y));
                Distance(c, ground) > Distance(best, ground))
                best = c;
    return best;
}

class ColourModeTest : public BattleTest {
protected:
    void TearDown() override {
        AccessOptions::Current().colourMode = 0;
        BattleTest::TearDown();
    }

    // A node's rectangle on the screen (y down): left, top, right, bottom.
    static std::array<float, 4> ScreenRect(const sky::Node* n) {
        const sky::Rect r = sky::FrameOf(n).CanvasBounds();
        return {r.x, sky::Renderer::kHeight - (r.y + r.h), r.x + r.w, sky::Renderer::kHeight - r.y};
    }

    // The HUD of a battle in `mode`: both sides' rings, energy labels and figures, and the health
    // bar's fill and damage trail after a hit.
    void ReadHud(ColourMode mode, std::vector<Swatch>& out) {
        prefs = {{"ColourMode", static_cast<int>(mode)}, {"DebugHitboxes", 1}};
        Boot("mode=VERSUS,map=1");
        StepToBattle();
        sky::Ads::RecordConsent(true); // the first start's question would cover the picture
        ASSERT_GE(StepUntil("fightStart"), 0);
        StepFrames(45); // the banners are gone
        for (BaseCharacter* f : {player(), npc()})
            f->SetHP(f->maxHP * 3 / 5); // a trail from 100 % to 60 %
        StepFrames(2);
        auto target = sky::OffscreenTarget::Create(1280, 720);
        ASSERT_NE(target, nullptr);
        sky::RenderScene(run->engine(), target->BeginFrame());
        if (!ShotDir().empty())
            target->SavePng(ShotDir() + fmt::format("/colour_mode_{}_battle.png", static_cast<int>(mode)));

        for (int side = 0; side < 2; ++side) {
            auto* hud = static_cast<FighterHud*>(side == 0 ? player()->hub : npc()->hub);
            ASSERT_NE(hud, nullptr);
            const std::string who = side == 0 ? "P1" : "P2";
            const auto ring = ScreenRect(hud->node()->Find("AvatarRing"));
            const float midY = (ring[1] + ring[3]) / 2;
            out.push_back(
                {"sides", who + " ring", Pixel(*target, side == 0 ? ring[0] + 2 : ring[2] - 2, midY)});
            const sky::Color panel = Pixel(*target, ring[2] + 8, ring[3] - 4);
            const auto label = ScreenRect(hud->node()->Find("KiLabel"));
            out.push_back({"energy labels", who + " KI",
                           Strongest(*target, label[0], label[1], label[2], label[3], panel)});
            const auto figure = ScreenRect(hud->TXT_KI->node());
            out.push_back({"energy figures", who + " ki %",
                           Strongest(*target, figure[0], figure[1], figure[2], figure[3], panel)});
            // Below the bar's shine; the fill runs from the side's outer end.
            const auto bar = ScreenRect(hud->IMG_HP->node());
            const float y = bar[1] + (bar[3] - bar[1]) * 0.75f, w = bar[2] - bar[0];
            const float hpAt = side == 0 ? 0.3f : 0.7f, trailAt = side == 0 ? 0.8f : 0.2f;
            if (side == 0) {
                out.push_back({"health bar", "health", Pixel(*target, bar[0] + w * hpAt, y)});
                out.push_back({"health bar", "damage trail", Pixel(*target, bar[0] + w * trailAt, y)});
            } else { // the same colours on the other side: read to check they are drawn there too
                EXPECT_LT(Distance(Pixel(*target, bar[0] + w * hpAt, y), out[out.size() - 5].colour), 0.1f);
                EXPECT_LT(Distance(Pixel(*target, bar[0] + w * trailAt, y), out[out.size() - 4].colour),
                          0.1f);
            }
        }
        out.push_back({"edge markers", "P1 marker", BattleCamera::I()->p1Color});
        out.push_back({"edge markers", "P2 marker", BattleCamera::I()->p2Color});
    }

    // The hit-box view of one collider of each kind, side by side on a black ground.
    static void ReadHitboxes(ColourMode mode, std::vector<Swatch>& out) {
        AccessOptions::Current().colourMode = static_cast<int>(mode);
        sky::EngineConfig cfg;
        sky::Engine engine(cfg);
        auto* cam = engine.CreateNode("Main Camera")->AddComponent<sky::Camera>();
        cam->backgroundColor = sky::Color::black();
        engine.CreateNode("Hitboxes")->AddComponent<HitboxOverlay>()->shown = true;
        const float xs[] = {-450, -150, 150, 450};
        const char* names[] = {"body", "attack", "skill", "other"};
        sky::Node* nodes[4] = {engine.CreateNode("BODY"), engine.CreateNode("ATK_COLLIDER"),
                               engine.CreateNode("KiBlast"), engine.CreateNode("Wall")};
        nodes[0]->AddComponent<HitboxArea>();
        nodes[1]->AddComponent<CheckAtkCollider>();
        nodes[2]->AddComponent<KiBlast>();
        for (int i = 0; i < 4; ++i) {
            nodes[i]->setPosition({xs[i], 0, 0});
            nodes[i]->AddComponent<sky::BoxCollider2D>()->size = {200, 200};
        }
        auto target = sky::OffscreenTarget::Create(1280, 720);
        ASSERT_NE(target, nullptr);
        sky::RenderScene(engine, target->BeginFrame());
        if (!ShotDir().empty())
            target->SavePng(ShotDir() + fmt::format("/colour_mode_{}_hitboxes.png", static_cast<int>(mode)));
        for (int i = 0; i < 4; ++i) {
            const float edge = xs[i] - 100 + 640; // the box's left side on the screen
            out.push_back({"hit boxes", names[i],
                           Strongest(*target, edge - 3, 355, edge + 3, 365, sky::Color::black())});
        }
        AccessOptions::Current().colourMode = 0;
    }

    static sky::Color SparkColour(const std::string& effect) {
        auto fx = sky::Assets::Instantiate("Effects/" + effect);
        sky::Node* ring = fx.ok() ? fx.value()->Find("Ring") : nullptr;
        auto* p = ring ? ring->GetComponent<sky::ParticleEmitter>() : nullptr;
        return p ? p->colorStart.WithAlpha(1) : sky::Color::clear();
    }
};

TEST_F(ColourModeTest, MeaningfulColoursStayApartForTheEyesEachModeIsFor) {
    std::ostringstream table;
    table << "| mode | eye | group | colours | CIEDE2000 |\n|---|---|---|---|---|\n";
    for (int m = 0; m < kColourModes; ++m) {
        const auto mode = static_cast<ColourMode>(m);
        SCOPED_TRACE(std::string(ColourPalette::Name(mode)));
        std::vector<Swatch> swatches;
        run.reset(); // one engine at a time
        ReadHitboxes(mode, swatches);
        ReadHud(mode, swatches);
        if (HasFatalFailure()) return;
        swatches.push_back({"hit flashes", "hit spark", SparkColour("HitSpark")});
        swatches.push_back({"hit flashes", "block spark", SparkColour("BlockSpark")});
        for (ColourRole r : {ColourRole::MissionReady, ColourRole::MissionOpen, ColourRole::MissionClaimed})
            swatches.push_back({"missions",
                                r == ColourRole::MissionReady  ? "ready"
                                : r == ColourRole::MissionOpen ? "under way"
                                                               : "claimed",
                                ColourPalette::Of(r, mode)});
        if (mode != ColourMode::Normal) { // the pixels read are the palette's (the sampling hit its mark)
            std::map<std::string, sky::Color> read;
            for (const Swatch& s : swatches)
                read[s.name] = s.colour;
            EXPECT_LT(Distance(read["health"], ColourPalette::Of(ColourRole::Health, mode)), 0.05f);
            EXPECT_LT(Distance(read["damage trail"], ColourPalette::Of(ColourRole::DamageTrail, mode)),
                      0.05f);
            EXPECT_LT(Distance(read["P2 ring"], ColourPalette::Of(ColourRole::Player2, mode)), 0.05f);
            EXPECT_LT(Distance(read["attack"], ColourPalette::Of(ColourRole::HitAttack, mode)), 0.05f);
        }
        const std::vector<Eye> held = EyesOf(mode);
        for (Eye eye : vision::kEyes) {
            const bool checked = std::find(held.begin(), held.end(), eye) != held.end();
            for (size_t i = 0; i < swatches.size(); ++i)
                for (size_t j = i + 1; j < swatches.size(); ++j) {
                    if (swatches[i].group != swatches[j].group) continue;
                    const double d = vision::DeltaE2000(vision::Seen(swatches[i].colour, eye),
                                                        vision::Seen(swatches[j].colour, eye));
                    table << fmt::format("| {} | {} | {} | {} / {} | {:.1f}{} |\n", ColourPalette::Name(mode),
                                         vision::Name(eye), swatches[i].group, swatches[i].name,
                                         swatches[j].name, d, checked ? "" : " (not held)");
                    if (checked)
                        EXPECT_GE(d, kMinDistance)
                            << vision::Name(eye) << ": " << swatches[i].name << " / " << swatches[j].name;
                }
        }
    }
    std::cout << table.str();
    if (!ShotDir().empty()) std::ofstream(ShotDir() + "/colour-distances.md") << table.str();
}

} // namespace

namespace {

// The distance formula against pairs of its authors' published test data.
TEST(ColourVision, DistancesMatchThePublishedTestPairs) {
    struct Pair {
        vision::Lab a, b;
        double expected;
    };
    const Pair pairs[] = {{{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
                          {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
                          {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
                          {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082}};
    for (const Pair& p : pairs)
        EXPECT_NEAR(vision::DeltaE2000(p.a, p.b), p.expected, 1e-4);
    // White stays white to every eye (the matrices keep grey axis rows summing to one).
    for (Eye e : vision::kEyes)
        EXPECT_NEAR(vision::Seen(sky::Color::white(), e).L, 100, 0.5) << vision::Name(e);
}

} // namespace
