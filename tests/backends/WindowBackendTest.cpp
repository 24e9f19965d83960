// The window backend on SDL's dummy video and audio drivers: it opens, draws frames in software,
// and its SDL2_mixer voices start, stop and never let a stale voice id touch a reused channel;
// fingers land where they touch in a window that is not 16:9.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <optional>

#include "platform/Assets.h"
#include "platform/Audio.h"
#include "tests/TempHome.h"
#include "tests/platform/UiFixture.h"

namespace {

class WindowBackendTest : public ::testing::Test {
protected:
    void SetUp() override { Open(640, 360); }
    void Open(int width, int height) {
        engine.reset();
        // Never open a real window from a test run.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        sky::Log::SetConsole(false);
        temp_.emplace("window");
        dir = temp_->path();
        sky::WindowRequest w;
        w.width = width;
        w.height = height;
        std::string why;
        auto backend = sky::CreateSdlBackend(w, why);
        if (!backend) GTEST_SKIP() << "no SDL video driver";
        sky::EngineConfig cfg;
        cfg.dataDir = dir.string();
        engine = std::make_unique<sky::Engine>(cfg, std::move(backend));
    }
    void TearDown() override {
        engine.reset();
        temp_.reset();
        sky::Log::SetConsole(true);
    }
    std::filesystem::path dir;
    std::optional<TempDir> temp_;
    std::unique_ptr<sky::Engine> engine;
};

TEST_F(WindowBackendTest, OpensAndDrawsFrames) {
    EXPECT_TRUE(engine->backend()->adverts().attended());
    EXPECT_TRUE(engine->backend()->render().WantsRender(1));
    sky::Node* c = engine->CreateNode("Canvas");
    c->AddComponent<sky::Canvas>();
    auto* t = c->CreateChild("Label")->AddComponent<sky::Text>();
    t->text = "Ready";
    for (int i = 0; i < 3; ++i)
        engine->Step(1.0f / 30);
    EXPECT_FALSE(engine->quitRequested());
}

TEST_F(WindowBackendTest, MixerVoicesStartStopAndGoStale) {
    uitest::WriteWav(dir / "Audio" / "Hum.wav", 2.0f);
    auto clip = sky::Assets::LoadClip("Audio/Hum");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length, 2.0f, 0.01f);
    sky::AudioBackend& a = engine->backend()->audio();
    int first = a.Play(clip, 0.5f, 1, false, 0);
    ASSERT_GE(first, 0);
    EXPECT_TRUE(a.IsPlaying(first));
    a.Stop(first);
    EXPECT_FALSE(a.IsPlaying(first));
    int second = a.Play(clip, 1, 1.5f, true, 0); // a resampled copy, likely on the same channel
    ASSERT_GE(second, 0);
    EXPECT_NE(second, first);
    EXPECT_TRUE(a.IsPlaying(second));
    a.Stop(first); // stale: must not stop the new voice
    EXPECT_TRUE(a.IsPlaying(second));
    EXPECT_EQ(a.history().size(), 2u);
    EXPECT_EQ(a.Play(nullptr, 1, 1, false, 0), -1);
}

// Stereo cues open the device again in two channels: a voice of the old device goes stale, every
// sound plays again (decoded anew) and can be panned; back to one channel the same.
TEST_F(WindowBackendTest, TheMixerSwitchesBetweenOneAndTwoChannelsAndPlaysOn) {
    uitest::WriteWav(dir / "Audio" / "Hum.wav", 2.0f);
    auto clip = sky::Assets::LoadClip("Audio/Hum");
    ASSERT_TRUE(clip);
    sky::AudioBackend& a = engine->backend()->audio();
    int mono = a.Play(clip, 1, 1, true, 0);
    ASSERT_GE(mono, 0);
    for (bool stereo : {true, false}) {
        SCOPED_TRACE(stereo ? "stereo" : "mono");
        sky::AudioSource::SetStereo(stereo);
        EXPECT_FALSE(a.IsPlaying(mono)) << "the old device's voice is gone";
        int v = a.Play(clip, 1, 1.5f, true, -0.75f);
        ASSERT_GE(v, 0);
        EXPECT_TRUE(a.IsPlaying(v));
        a.SetPan(v, 0.5f);
        EXPECT_TRUE(a.IsPlaying(v));
        EXPECT_EQ(a.history().back().pan, -0.75f);
        mono = v;
    }
}

// Music-sized clips are decoded on first play and let go while silent when another one plays;
// their length is known from the start and they play again after being let go.
TEST_F(WindowBackendTest, LongClipsDecodeOnFirstPlayAndPlayAgainAfterBeingLetGo) {
    uitest::WriteWav(dir / "Audio" / "TrackA.wav", 30.0f); // 1.3 MB at 22 kHz
    uitest::WriteWav(dir / "Audio" / "TrackB.wav", 26.0f);
    auto a = sky::Assets::LoadClip("Audio/TrackA"), b = sky::Assets::LoadClip("Audio/TrackB");
    ASSERT_TRUE(a && b);
    EXPECT_NEAR(a->length, 30.0f, 0.01f);
    EXPECT_NEAR(b->length, 26.0f, 0.01f);
    sky::AudioBackend& audio = engine->backend()->audio();
    int va = audio.Play(a, 1, 1, true, 0);
    ASSERT_GE(va, 0);
    int vb = audio.Play(b, 1, 1, true, 0); // A still plays: it stays
    ASSERT_GE(vb, 0);
    EXPECT_TRUE(audio.IsPlaying(va));
    audio.Stop(va);
    audio.Stop(vb);
    int again = audio.Play(a, 1, 1, false, 0); // B is let go here; A plays again
    EXPECT_GE(again, 0);
    EXPECT_TRUE(audio.IsPlaying(again));
    EXPECT_GE(audio.Play(b, 1, 1, false, 0), 0);
    EXPECT_EQ(sky::Assets::LoadClip("Audio/Missing"), nullptr);
}

// A window wider than 16:9 has bars left and right; SDL's renderer already maps a finger into the
// letterboxed picture, so the finger must reach the button drawn under it, not one beside it.
TEST_F(WindowBackendTest, AFingerInAWideWindowPressesTheButtonUnderIt) {
    Open(960, 360); // the picture: 640x360 at x = 160
    if (!engine) return;
    sky::Node* canvasNode = engine->CreateNode("Canvas");
    canvasNode->AddComponent<sky::Canvas>();
    sky::Node* n = canvasNode->CreateChild("Right");
    auto* rt = n->AddComponent<sky::RectTransform>();
    rt->anchoredPosition = {300, 0}; // logical centre (940, 360): window pixel (630, 180)
    rt->sizeDelta = {100, 100};
    n->AddComponent<sky::Image>();
    int clicks = 0;
    n->AddComponent<sky::Button>()->AddListener([&clicks] { ++clicks; });
    engine->Step(1.0f / 30);
    for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 7;
        e.tfinger.x = 630.0f / 960.0f;
        e.tfinger.y = 0.5f;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        engine->Step(1.0f / 30);
    }
    EXPECT_EQ(clicks, 1);
}

} // namespace
