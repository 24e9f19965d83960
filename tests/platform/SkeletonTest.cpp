// Skeletal animation: events across loop wraps, completion, skins, poses and data errors; and
// the scene renderer's drawing order.
#include <gmock/gmock.h>

#include "EngineFixture.h"
#include "platform/Backend.h"
#include "platform/Camera.h"
#include "platform/ParticleEmitter.h"
#include "platform/Skeleton.h"
#include "platform/SpriteRenderer.h"

using namespace sky;
using skytest::EngineTest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {
// Writes small skeleton files, loads them through SkeletonAnimation and checks the callbacks, the
// captured poses and the logged errors, then checks scene drawing and particles. Loading comes
// first, SetAnimation picks what plays, engine steps move its time forward, and CapturePose gives
// the visible pieces in world space. Parsed files are cached by path, so tests that need fresh
// data use a new path or clear the cache. Steps are 1/30 s unless a length is given, which is what
// the frame numbers below rest on.
const char* kPuppet = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 10, "y": 0, "rotation": 0}],
  "slots": [{"name": "body", "bone": "root", "attachment": "body"},
            {"name": "fist", "bone": "arm", "attachment": "fist", "color": "#ffffff"}],
  "skins": {"default": {"body": {"body": {"type": "box", "width": 20, "height": 40, "color": "#3050c0"}},
                        "fist": {"fist": {"type": "ellipse", "x": 5, "width": 10, "height": 10}}},
            "gold": {"body": {"body": {"type": "box", "width": 20, "height": 40, "color": "#ffd000"}}}},
  "animations": {
    "punch": {"duration": 0.5,
              "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 90}]}},
              "slots": {"fist": {"attachment": [{"time": 0, "name": "fist"}, {"time": 0.4, "name": null}]}},
              "events": [{"time": 0.0, "name": "Begin"}, {"time": 0.3, "name": "Hit"}]},
    "idle": {"duration": 1.0}
  }})";
} // namespace

class Skeletons : public EngineTest {
protected:
    // Returns a loaded puppet whose callbacks write to one shared log, so the order between
    // starts, events and completions can be checked. Events also carry the frame they fired on.
    // The callbacks are set before an animation is chosen, otherwise its start would be missed.
    SkeletonAnimation* Make() {
        Write("Skeletons/Puppet", kPuppet);
        Node* n = engine->CreateNode("Fighter");
        auto* s = n->AddComponent<SkeletonAnimation>();
        s->skeletonData = "Skeletons/Puppet";
        EXPECT_TRUE(s->Load());
        s->onStart = [this](const TrackEntry& e) { log.push_back("start " + e.animation); };
        s->onComplete = [this](const TrackEntry& e) { log.push_back("complete " + e.animation); };
        s->onEvent = [this](const TrackEntry&, const AnimEvent& e) {
            log.push_back(e.name + "@" + std::to_string(Time().frameCount));
        };
        return s;
    }
    // Filled by the callbacks in the order they run.
    std::vector<std::string> log;
};

TEST_F(Skeletons, LoopingAnimationFiresEachEventOncePerLoopIncludingAcrossTheWrap) {
    SkeletonAnimation* s = Make();
    s->SetAnimation(0, "punch", true);
    Steps(25); // 0.5 s per loop at 30 fps: the first loop ends on frame 15
    // Hit at 0.3 s falls on frame 9. At 0.5 s, frame 15, the loop completes first and then the
    // next one fires its Begin at time 0, and the second Hit comes at 0.8 s, frame 24. The run
    // stops at frame 25, before the second loop ends on frame 30.
    EXPECT_THAT(log, ElementsAre("start punch", "Begin@1", "Hit@9", "complete punch", "Begin@15", "Hit@24"));
    EXPECT_EQ(s->AnimationName(), "punch");
}

TEST_F(Skeletons, OneShotCompletesOnceHoldsTheLastPoseAndBigStepsStillFireEvents) {
    SkeletonAnimation* s = Make();
    s->SetAnimation(0, "punch", false);
    Steps(1, 2.0f); // one long frame passes every key
    // The events still come in key order and before the completion, although one step passes them
    // all.
    EXPECT_THAT(log, ElementsAre("start punch", "Begin@1", "Hit@1", "complete punch"));
    Steps(5);
    EXPECT_EQ(log.size(), 4u);
    ASSERT_NE(s->current(), nullptr);
    // The finished entry stays current with its time held at the duration, not at the 2 s that
    // were stepped.
    EXPECT_FLOAT_EQ(s->current()->time, 0.5f);
    auto pose = s->CapturePose();
    ASSERT_EQ(pose.size(), 1u); // the fist slot was keyed empty at 0.4
    // Puts the slots back to the attachments they have in the file, so the fist is visible again.
    s->SetSlotsToSetupPose();
    EXPECT_EQ(s->CapturePose().size(), 2u);
}

TEST_F(Skeletons, BonesAnimateAndTheNodeMirrorFlipsThePose) {
    SkeletonAnimation* s = Make();
    s->node()->setLocalPosition({100, 0, 0});
    s->SetAnimation(0, "punch", false);
    Steps(15); // at 0.5 s the arm has turned 90 degrees: the fist centre moves from x 15 to (10, 5)
    // The mean of a piece's outline points, which for the box and the ellipse is their centre.
    auto centre = [](const PosePiece& p) {
        Vec2 c{};
        for (Vec2 q : p.WorldPoints())
            c += q;
        return c / static_cast<float>(p.size());
    };
    // At 0.5 s the fist has been keyed away. Resetting the slots brings it back and leaves the
    // bones as the animation turned them, so its position can be measured.
    s->SetSlotsToSetupPose();
    auto pose = s->CapturePose();
    ASSERT_EQ(pose.size(), 2u);
    // The node's 100 plus the arm's 10; the fist's own offset of 5 now points up.
    EXPECT_NEAR(centre(pose[1]).x, 110, 0.05);
    EXPECT_NEAR(centre(pose[1]).y, 5, 0.05);
    // Half a turn about y negates the local x, so the centre moves from 100 + 10 to 100 - 10. The
    // capture follows the node without another step.
    s->node()->setLocalEulerAngles({0, 180, 0});
    pose = s->CapturePose();
    EXPECT_NEAR(centre(pose[1]).x, 90, 0.05);
}

TEST_F(Skeletons, NamedSkinsOverlayTheDefaultSlotBySlot) {
    SkeletonAnimation* s = Make();
    EXPECT_TRUE(s->SetSkin("gold"));
    auto pose = s->CapturePose();
    ASSERT_EQ(pose.size(), 2u);
    // The gold colour's green is d0, or 208; the default body has 50, or 80, so the two skins
    // cannot be confused.
    EXPECT_NEAR(pose[0].color.g, 208 / 255.0f, 1e-4); // from the gold skin
    EXPECT_NEAR(pose[1].color.r, 1, 1e-4);            // fist: only in default
    // An unknown skin is refused and the current one stays in use.
    EXPECT_FALSE(s->SetSkin("silver"));
    EXPECT_EQ(s->skin(), "gold");
    s->tint = {0.5f, 1, 1, 1};
    // The tint multiplies the piece's own colour: the white fist's red of 1 becomes 0.5.
    EXPECT_NEAR(s->CapturePose()[1].color.r, 0.5f, 1e-4);
    EXPECT_EQ(s->SetAnimation(0, "kick", true), nullptr);
    EXPECT_THAT(logged.back(), HasSubstr("no animation 'kick'"));
}

TEST_F(Skeletons, BrokenDataIsReportedWithTheFileAndTheKey) {
    struct Case {
        const char* json;
        const char* expect;
    };
    // The expected texts hold the path to the faulty key, with list entries given by index, so
    // that whoever edits the data can find the place.
    const Case cases[] = {
        {R"({"bones": [{"name": "a", "parent": "zz"}]})", "bones[0].parent: unknown bone"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})",
         "slots[0].bone: unknown bone"},
        {R"({"bones": [{"name": "a", "x": "left"}]})", "bones[0].x: expected a number"},
        {R"({"bones": [{"name": "a"}], "animations": {"run": {"bones": {"leg": {}}}}})",
         "animations.run.bones.leg"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": {"default": {"s": {"x": {"type": "star"}}}}})",
         "skins.default.s.x.type"},
        {R"({"bones": []})", "at least one bone"},
        {R"({"bones": 3)", "malformed JSON"},
    };
    int i = 0;
    for (const Case& c : cases) {
        // A path of its own for each case keeps a cached file from standing in for the one under
        // test.
        std::string path = "Skeletons/Bad" + std::to_string(i++);
        Write(path, c.json);
        Node* n = engine->CreateNode("N");
        auto* s = n->AddComponent<SkeletonAnimation>();
        s->skeletonData = path;
        EXPECT_FALSE(s->Load()) << c.json;
        ASSERT_FALSE(logged.empty());
        EXPECT_THAT(logged.back(), HasSubstr(path + ".json")) << c.json;
        EXPECT_THAT(logged.back(), HasSubstr(c.expect)) << c.json;
        // After a failed load there is nothing to play, so the call returns null.
        EXPECT_EQ(s->SetAnimation(0, "idle", true), nullptr);
        Steps(1); // updating and drawing an unloaded skeleton is harmless
    }
}

// Skins and animations are made while the file is read; the result must not depend on the order
// the file gives its parts in, and a key given twice means its last value, as in any JSON reader.
TEST_F(Skeletons, ReadsTheSameWhateverTheOrderOfItsParts) {
    const std::string bones = R"("bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 10}])";
    const std::string slots = R"("slots": [{"name": "body", "bone": "root", "attachment": "body"},
                                          {"name": "fist", "bone": "arm", "attachment": "fist"}])";
    const std::string gold = R"("gold": {"body": {"body": {"type": "box", "width": 20, "height": 40,
                                                           "color": "#ffd000"}}})";
    const std::string skins =
        R"("skins": {"default": {"body": {"body": {"type": "box", "width": 20, "height": 40}},
                                 "fist": {"fist": {"type": "ellipse", "x": 5, "width": 10, "height": 10}}}, )" +
        gold + "}";
    // An earlier gold skin that changes the fist. If the two were merged, the fist would turn into
    // a 99 wide box and the pose would differ.
    const std::string oldGold = R"("gold": {"fist": {"fist": {"type": "box", "width": 99, "height": 1}}})";
    const std::string anims =
        R"("animations": {"punch": {"duration": 0.5,
             "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 90}]}},
             "slots": {"fist": {"color": [{"time": 0, "color": "#ffffff"}, {"time": 0.5, "color": "#ff0000"}]}}}})";
    // Holds a kick and no punch, so the kick shows whether the earlier block was wrongly kept.
    const std::string oldAnims = R"("animations": {"kick": {"duration": 1}})";
    auto doc = [](std::initializer_list<std::string> parts) {
        std::string out = "{";
        // The text is longer than its opening brace once a part has been added, so commas fall
        // between parts and not before the first.
        for (const std::string& p : parts)
            out += (out.size() > 1 ? ", " : "") + p;
        return out + "}";
    };
    // The pieces drawn 8 frames into a punch in the gold skin, and whether a kick exists.
    int n = 0;
    // Flattens a pose into numbers, so two files can be compared with one equality check. A failed
    // load, skin or animation gives an empty list.
    auto pose = [&](const std::string& text) {
        std::string path = "Skeletons/Order" + std::to_string(n++);
        Write(path, text);
        auto* s = engine->CreateNode("N")->AddComponent<SkeletonAnimation>();
        s->skeletonData = path;
        std::vector<float> out;
        if (!s->Load() || !s->SetSkin("gold") || !s->SetAnimation(0, "punch", false)) return out;
        // 8 frames are 0.267 s, between the keys at 0 and 0.5. Both the arm's turn and the fist's
        // colour are then partway, so losing either timeline changes the numbers.
        Steps(8);
        for (const PosePiece& p : s->CapturePose()) {
            out.insert(out.end(), {p.color.r, p.color.g, p.color.b, p.color.a});
            for (Vec2 q : p.WorldPoints())
                out.insert(out.end(), {q.x, q.y});
        }
        // Comes last, so a wrongly kept animation makes the lists differ even when the pieces
        // agree.
        out.push_back(s->HasAnimation("kick") ? 1.0f : 0.0f);
        return out;
    };
    // Parts that come before the bones and slots they name are read after the whole file.
    const std::vector<float> plain = pose(doc({anims, skins, slots, bones}));
    // Two failed loads would both give empty lists and compare equal, so the reference must hold
    // something.
    ASSERT_FALSE(plain.empty()) << (logged.empty() ? "" : logged.back());
    // Cuts the gold skin and the closing brace off the end, then adds the old gold, the real one
    // and the brace again. The default skin stays as it was.
    const std::string repeatedSkin =
        skins.substr(0, skins.size() - gold.size() - 1) + oldGold + ", " + gold + "}";
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"in the usual order", doc({bones, slots, skins, anims})},
        {"skins before slots", doc({bones, skins, slots, anims})},
        {"a skin given twice", doc({bones, slots, repeatedSkin, anims})},
        {"the animations given twice", doc({bones, slots, skins, oldAnims, anims})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pose(c.text), plain) << c.what;
    // A repeated key or an unusual order is not reported as an error either.
    EXPECT_TRUE(logged.empty()) << logged.front();
}

// A skeleton is read once; a cleared asset cache reads the file again.
TEST_F(Skeletons, TheFileIsReadAgainOnlyAfterTheAssetCacheIsCleared) {
    // This first load is what puts the puppet in the cache.
    Make();
    // The new text has a wave and no punch, so the animation names tell which version a load has
    // used.
    Write("Skeletons/Puppet", R"({"bones": [{"name": "root"}], "animations": {"wave": {"duration": 1}}})");
    auto load = [this] {
        auto* s = engine->CreateNode("Again")->AddComponent<SkeletonAnimation>();
        s->skeletonData = "Skeletons/Puppet";
        EXPECT_TRUE(s->Load());
        return s;
    };
    // The file has already changed, but a new component still gets the cached data.
    EXPECT_TRUE(load()->HasAnimation("punch"));
    Assets::ClearCache();
    SkeletonAnimation* fresh = load();
    EXPECT_TRUE(fresh->HasAnimation("wave"));
    EXPECT_FALSE(fresh->HasAnimation("punch"));
}

namespace {
// Records what the scene renderer draws, to check its order.
struct RecordingRenderer : Renderer {
    // Holds the calls in the order they came, as short texts.
    std::vector<std::string> calls;
    Color firstColor;
    void Clear(Color c) override { calls.push_back("clear"), firstColor = c; }
    void SetBlend(Blend b) override {
        // A return to another blend mode is left out, so the list shows just the switch to
        // additive.
        if (b == Blend::Additive) calls.push_back("additive");
    }
    void DrawTriangles(const std::vector<Vertex>& v, const Texture*, bool) override {
        // Notes the number of vertices and the first vertex's red in tenths, which is enough to
        // tell the sprites apart: 0.9 gives r=9. The list must not be empty.
        calls.push_back("tris " + std::to_string(v.size()) +
                        " r=" + std::to_string(static_cast<int>(v[0].color.r * 10)));
    }
    void DrawText(const std::string&, Vec2, float, Color, HAlign, VAlign, bool) override {}
    Vec2 MeasureText(const std::string&, float, bool) override { return {}; }
    // With no texture to load, sprites come through as plain coloured shapes.
    std::shared_ptr<Texture> LoadTexture(const std::string&) override { return nullptr; }
    void SetClip(Rect) override {}
};
} // namespace

TEST_F(EngineTest, SceneRendererClearsToTheCameraThenDrawsBySortingOrderThenTreeOrder) {
    Node* cam = engine->CreateNode("Camera");
    cam->AddComponent<Camera>()->backgroundColor = {0.2f, 0.3f, 0.4f, 1};
    // Gives each sprite its own red, which is how it is recognised in the recorded calls.
    auto add = [&](const char* name, float red, int order, bool additive) {
        auto* s = engine->CreateNode(name)->AddComponent<SpriteRenderer>();
        s->color = {red, 0, 0, 1};
        s->sortingOrder = order;
        s->additive = additive;
        return s;
    };
    // Made in an order that differs from the drawing order: Back at -1 has to come first, and
    // Front and Glow share 5, so the one made first is drawn first. Hidden would appear between
    // them at 0 if inactive nodes were drawn.
    add("Front", 0.9f, 5, false);
    add("Back", 0.1f, -1, false);
    add("Glow", 0.5f, 5, true);
    add("Hidden", 0.7f, 0, false)->node()->SetActive(false);
    RecordingRenderer r;
    RenderScene(*engine, r);
    EXPECT_FLOAT_EQ(r.firstColor.b, 0.4f);
    // A sprite is two triangles, hence 6 vertices. The blend switch has to come right before the
    // glow, or the sprite ahead of it would be drawn additively too.
    EXPECT_THAT(r.calls, ElementsAre("clear", "tris 6 r=1", "tris 6 r=9", "additive", "tris 6 r=5"));
}

TEST_F(EngineTest, ParticlesBurstLiveTheirLifetimeAndRestartWhenSpawnedAgain) {
    Write("Fx/Sparks", R"({"components": [{"type": "ParticleEmitter", "burst": 12, "lifetime": [0.2, 0.3],
                            "speed": [10, 20], "shape": "Spark", "duration": 0.1}]})");
    auto r = Assets::Instantiate("Fx/Sparks");
    ASSERT_TRUE(r) << r.error();
    auto* p = r.value()->GetComponent<ParticleEmitter>();
    Steps(1);
    // The whole burst appears in the first step, and the shortest lifetime of 0.2 s is far longer
    // than one frame.
    EXPECT_EQ(p->ParticleCount(), 12);
    Steps(10); // 0.33 s: every particle has expired and the emission is over
    EXPECT_EQ(p->ParticleCount(), 0);
    EXPECT_FALSE(p->IsAlive());
    // Called by hand to stand for a second spawn of the same object. It must start a new burst
    // although the emitter had finished.
    p->OnSpawned();
    Steps(1);
    EXPECT_EQ(p->ParticleCount(), 12);
    Write("Fx/Bad", R"({"components": [{"type": "ParticleEmitter", "shape": "Star"}]})");
    auto bad = Assets::Instantiate("Fx/Bad");
    // A wrong field makes the whole instantiation fail, and the error names the component, the
    // field and the value.
    ASSERT_FALSE(bad);
    EXPECT_THAT(bad.error(), HasSubstr("(ParticleEmitter).shape: unknown shape 'Star'"));
}
