// The battle camera in a real battle: both fighters whole in the free part of the screen (below
// the panels, clear of the thumb controls) wherever they stand, the view in the final dump, and a
// beam struggle won by taps on the screen, and an ultimate that reaches from the start. Set
// SKYCLASH_BATTLE_SHOTS to a folder to keep a picture of each case (docs/battle/ holds the ones the docs
// show).
#include <cstdlib>
#include <filesystem>

#include "backends/render/Offscreen.h"
#include "camera/BattleCamera.h"
#include "camera/CameraFraming.h"
#include "fighter/PlayerControl.h"
#include "fighter/states/SpecialMoveStates.h"
#include "opponent/NpcControl.h"
#include "platform/Ads.h"
#include "platform/Backend.h"
#include "platform/Input.h"
#include "tests/battle/BattleFixture.h"

namespace {

class BattleCameraShot : public BattleTest {
protected:
    void Start(const std::string& request) {
        Boot(request);
        StepToBattle();
        sky::Ads::RecordConsent(true); // the first start's question would cover the pictures
        ASSERT_GE(StepUntil("fightStart"), 0);
    }
    // Keeps the fighters at a and b while the camera settles.
    void HoldAt(sky::Vec2 a, sky::Vec2 b, int frames = 120) {
        for (int i = 0; i < frames; ++i) {
            player()->node()->setPosition({a.x, a.y, 0});
            npc()->node()->setPosition({b.x, b.y, 0});
            run->Step();
        }
    }
    static BattleCamera* Cam() { return BattleCamera::I(); }
    framing::View ViewNow() const {
        const framing::WorldRect r = Cam()->CurrentView();
        return {{(r.left + r.right) / 2, (r.bottom + r.top) / 2}, (r.top - r.bottom) / 2};
    }
    bool Whole(BaseCharacter* c) const {
        return framing::Fits({c->node()->position().xy(), Cam()->bodyHalf}, ViewNow(),
                             BattleCamera::ViewAspect(), Cam()->GetSafeArea());
    }
    void Shot(const std::string& name) {
        const char* dir = std::getenv("SKYCLASH_BATTLE_SHOTS");
        if (!dir) return;
        auto target = sky::OffscreenTarget::Create(1280, 720);
        ASSERT_NE(target, nullptr);
        sky::RenderScene(run->engine(), target->BeginFrame());
        EXPECT_TRUE(target->SavePng((std::filesystem::path(dir) / name).string()));
    }
};

TEST_F(BattleCameraShot, BothFightersStayWholeInTheFreeScreenWhereverTheyStand) {
    // A fight, not practice (whose side panels the camera does not know of), with an opponent that
    // stays where it is put.
    Start("mode=VERSUS,map=1");
    static_cast<NpcControl*>(npc())->trainingMode = true;
    const MapInfo* m = battle()->currentMap;
    ASSERT_NE(m, nullptr);
    const float g = m->ground + 62, top = m->sky - 64;
    struct Case {
        const char* shot;
        sky::Vec2 a, b;
    } cases[] = {
        {"camera_start.png", {-240, g + 110}, {240, g + 110}},
        {"camera_close.png", {-50, g}, {40, g}},
        {"camera_corners.png", {m->left + 30, g}, {m->right - 30, top}},
        {"camera_corners_high_left.png", {m->left + 30, top}, {m->right - 30, g}},
        {"camera_vertical_400.png", {-60, -150}, {60, 250}},
        {"camera_far_apart.png", {-1000, g}, {1000, g}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        HoldAt(c.a, c.b);
        EXPECT_TRUE(Whole(player()));
        EXPECT_TRUE(Whole(npc()));
        Shot(c.shot);
    }
    // The knock-out close-up frames one fighter; the other, out of view, gets an edge marker in its
    // side's colour at the edge towards it.
    Cam()->ShowP1();
    HoldAt({-800, 0}, {700, 300});
    EXPECT_TRUE(Whole(player()));
    const auto markers = Cam()->EdgeMarkers(Cam()->mainCamera->view());
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0].color, Cam()->p2Color);
    EXPECT_GT(markers[0].at.x, 1280 * 0.9f);       // at the right edge
    EXPECT_GT(markers[0].towards.x, 1280);         // pointing at the fighter beyond it
    EXPECT_GT(markers[0].at.y, 720 * (1 - 0.82f)); // below the panels
    Shot("camera_edge_marker.png");
    Cam()->ResetShow();

    // The final dump carries the view a script can check.
    const nlohmann::json view = sky::Events::Dump()["battle"]["camera"]["view"];
    ASSERT_EQ(view.size(), 4u);
    const framing::WorldRect r = Cam()->CurrentView();
    EXPECT_FLOAT_EQ(view[0].get<float>(), r.left);
    EXPECT_FLOAT_EQ(view[3].get<float>(), r.top);
    EXPECT_LT(view[0].get<float>(), view[2].get<float>());
}

TEST_F(BattleCameraShot, AtTheStartNeitherFighterStandsUnderTheControls) {
    Start("mode=VERSUS,map=0");
    EXPECT_TRUE(Whole(player()));
    EXPECT_TRUE(Whole(npc()));
    Shot("camera_fight_start.png");
}

TEST_F(BattleCameraShot, TapsOnTheScreenWinABeamStruggle) {
    Start("mode=VERSUS,map=2,difficulty=HARD");
    HoldAt({-260, -250}, {260, -250}, 2);
    auto* p = static_cast<PlayerControl*>(player());
    auto* n = static_cast<NpcControl*>(npc());
    p->SetKI(p->maxKI * 0.9f);
    n->SetKI(n->maxKI);
    p->ChangeState(p->states.ultimateMove);
    n->ChangeState(n->states.ultimateMove);
    int struggleFrames = 0;
    for (int f = 0; f < 600; ++f) {
        if (f % 2 == 0) sky::Input::Tap(); // a tap or click on the open screen, as a script's {"tap": true}
        run->Step();
        auto* u = dynamic_cast<UltimateMoveStateBase*>(p->currentState);
        if (u && u->hitUltimateMove && ++struggleFrames == 8) {
            EXPECT_TRUE(Whole(p));
            EXPECT_TRUE(Whole(n));
            Shot("struggle_taps.png");
        }
        if (!u) break;
    }
    EXPECT_GE(struggleFrames, 8) << "the beams met and locked";
    // Won: the opponent's beam gave way and the player's reached it; the player took nothing.
    bool npcBeaten = false, playerHit = false;
    for (const auto& e : events) {
        if (e.value("type", "") != "hit") continue;
        const std::string index = e.value("index", "");
        if (e.value("victim", "") == "player") playerHit = true;
        if (e.value("victim", "") == "npc" && (index == "ULTIMATE_MOVE_LOSE" || index == "ULTIMATE_MOVE_0"))
            npcBeaten = true;
    }
    EXPECT_TRUE(npcBeaten);
    EXPECT_FALSE(playerHit);
}

// From where the fight starts (about 520 apart) the ultimate reaches and lands all its hits.
TEST_F(BattleCameraShot, AnUltimateFromTheStartDistanceLandsAllItsHits) {
    Start("mode=VERSUS,map=0");
    auto* p = static_cast<PlayerControl*>(player());
    auto* n = static_cast<NpcControl*>(npc());
    n->trainingMode = true; // a still target; practice rules also keep its health, so count the hits
    const float gap = n->node()->position().x - p->node()->position().x;
    EXPECT_NEAR(gap, 520, 40);
    p->SetKI(p->maxKI * 0.9f);
    p->ChangeState(p->states.ultimateMove);
    for (int f = 0; f < 150 && p->stateID() == StateID::UltimateMoveStateID; ++f)
        run->Step();
    std::vector<std::string> hits;
    for (const auto& e : events)
        if (e.value("type", "") == "hit" && e.value("victim", "") == "npc")
            hits.push_back(e.value("index", ""));
    std::vector<std::string> want(5, "ULTIMATE_MOVE_1");
    want.push_back("ULTIMATE_MOVE_0");
    EXPECT_EQ(hits, want);
}

} // namespace
