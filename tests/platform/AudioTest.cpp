// Audio sources over the headless backend's recording audio, clip lengths from WAV and Ogg Vorbis
// headers, and haptics calls.
#include "platform/Audio.h"

#include <cmath>

#include "platform/Assets.h"
#include "platform/Camera.h"
#include "platform/Display.h"
#include "platform/Haptics.h"
#include "platform/RecordingAudio.h"
#include "platform/SoundLength.h"
#include "tests/platform/UiFixture.h"

namespace {

class AudioTest : public uitest::UiTest {
protected:
    sky::AudioSource* Source(const std::string& clipPath) {
        auto* s = engine->CreateNode("Speaker")->AddComponent<sky::AudioSource>();
        s->clip = sky::Assets::LoadClip(clipPath);
        return s;
    }
};

TEST_F(AudioTest, ClipLengthsComeFromTheWavHeader) {
    uitest::WriteWav(dir / "Audio" / "Beep.wav", 0.5f);
    auto clip = sky::Assets::LoadClip("Audio/Beep");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "Audio/Beep");
    EXPECT_NEAR(clip->length, 0.5f, 1e-3f);

    struct Bad {
        const char* name;
        std::string bytes;
    };
    const Bad bad[] = {{"Empty", ""},
                       {"Text", "hello, not a sound"},
                       {"NoFormat", std::string("RIFF\x04\0\0\0WAVEdata\0\0\0\0", 20)}};
    for (const Bad& b : bad) {
        std::ofstream(dir / "Audio" / (std::string(b.name) + ".wav"), std::ios::binary) << b.bytes;
        EXPECT_EQ(sky::Assets::LoadClip(std::string("Audio/") + b.name), nullptr) << b.name;
    }
    // A cut-off file plays what it holds.
    uitest::WriteWav(dir / "Audio" / "Cut.wav", 1.0f);
    std::filesystem::resize_file(dir / "Audio" / "Cut.wav", 44 + 8 + 22050);
    EXPECT_NEAR(sky::WavSeconds((dir / "Audio" / "Cut.wav").string()).value_or(0), 0.5f, 1e-3f);
}

// The browser's download has Ogg Vorbis where the desktop has WAV: the same asset path finds it,
// and its length comes from the last page's sample count without decoding it.
TEST_F(AudioTest, OggVorbisClipsStandInForMissingWavs) {
    std::ifstream in(std::string(SKYCLASH_TEST_FIXTURES) + "/platform/Tone.ogg", std::ios::binary);
    std::string tone((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(tone.size(), 200u);
    std::filesystem::create_directories(dir / "Audio");
    std::ofstream(dir / "Audio" / "Tone.ogg", std::ios::binary) << tone;
    auto clip = sky::Assets::LoadClip("Audio/Tone");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length, 0.75f, 1e-3f); // 6000 samples at 8 kHz

    struct Case {
        const char* name;
        std::string bytes;
        std::optional<float> seconds;
    };
    const Case cases[] = {
        // Cut after the identification page: it holds no sound yet.
        {"Headers", tone.substr(0, 58), 0.0f},
        {"NotVorbis", "OggS" + std::string(23, '\0') + std::string("\x01opus hello world", 18), std::nullopt},
        {"ShortPage", "OggS\0\2", std::nullopt},
    };
    for (const Case& c : cases) {
        auto path = dir / "Audio" / (std::string(c.name) + ".ogg");
        std::ofstream(path, std::ios::binary) << c.bytes;
        EXPECT_EQ(sky::SoundSeconds(path.string()), c.seconds) << c.name;
    }
    // A WAV beside it still wins.
    uitest::WriteWav(dir / "Audio" / "Tone.wav", 0.5f);
    sky::Assets::ClearCache();
    EXPECT_NEAR(sky::Assets::LoadClip("Audio/Tone")->length, 0.5f, 1e-3f);
}

TEST_F(AudioTest, ASourcePlaysForTheClipsLengthAndIsRecorded) {
    uitest::WriteWav(dir / "Audio" / "Hit.wav", 0.5f);
    sky::AudioSource* s = Source("Audio/Hit");
    Steps(2);
    s->volume = 0.8f;
    s->Play();
    ASSERT_TRUE(s->isPlaying());
    const auto& played = engine->backend()->audio().history();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].frame, 2);
    EXPECT_EQ(played[0].clip, "Audio/Hit");
    EXPECT_FLOAT_EQ(played[0].volume, 0.8f);
    Steps(14); // 0.47 s
    EXPECT_TRUE(s->isPlaying());
    Steps(2);
    EXPECT_FALSE(s->isPlaying());

    s->pitch = 2; // twice as fast: half as long
    s->Play();
    Steps(8);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PauseStopsTheClockAndDisablingStopsTheSound) {
    uitest::WriteWav(dir / "Audio" / "Loop.wav", 0.2f);
    sky::AudioSource* s = Source("Audio/Loop");
    s->Play();
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    Steps(30);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying()) << "a paused voice keeps the rest of its sound";
    s->Stop();
    EXPECT_FALSE(s->isPlaying());

    s->loop = true;
    s->Play();
    Steps(30);
    EXPECT_TRUE(s->isPlaying());
    int voice = s->channel;
    s->node()->SetActive(false);
    EXPECT_FALSE(engine->backend()->audio().IsPlaying(voice));

    // playOnAwake starts the source when it is enabled.
    s->playOnAwake = true;
    s->node()->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(engine->backend()->audio().history().back().loop);
}

// Finished voices make room for later ones: an old voice's id never reports a later sound,
// stopping one voice leaves the others playing, and a long run of short sounds keeps only the
// voices still sounding.
TEST_F(AudioTest, FinishedVoicesMakeRoomWithoutMixingUpTheirIds) {
    uitest::WriteWav(dir / "Audio" / "Tick.wav", 0.05f);
    uitest::WriteWav(dir / "Audio" / "Hum.wav", 1.0f);
    auto tick = sky::Assets::LoadClip("Audio/Tick"), hum = sky::Assets::LoadClip("Audio/Hum");
    sky::RecordingAudio audio;
    int first = audio.Play(tick, 1, 1, false, 0);
    int longOne = audio.Play(hum, 1, 1, false, 0);
    int looping = audio.Play(tick, 1, 1, true, 0);
    Steps(3); // 0.1 s: the first tick is over
    int second = audio.Play(tick, 1, 1, false, 0);
    EXPECT_NE(second, first);
    EXPECT_FALSE(audio.IsPlaying(first));
    EXPECT_TRUE(audio.IsPlaying(second));
    audio.Stop(longOne);
    EXPECT_FALSE(audio.IsPlaying(longOne));
    EXPECT_TRUE(audio.IsPlaying(looping));
    EXPECT_TRUE(audio.IsPlaying(second));
    EXPECT_FALSE(audio.IsPlaying(-1));
    for (int i = 0; i < 50; ++i) {
        audio.Play(tick, 1, 1, false, 0);
        Steps(2);
    }
    EXPECT_LE(audio.liveVoices(), 3u);
    EXPECT_TRUE(audio.IsPlaying(looping));
    EXPECT_EQ(audio.history().back().clip, "Audio/Tick");
}

TEST_F(AudioTest, OneShotsAndMuteAndMissingClips) {
    uitest::WriteWav(dir / "Audio" / "Click.wav", 0.3f);
    sky::AudioSource* s = Source("Audio/Missing");
    EXPECT_EQ(s->clip, nullptr);
    s->Play(); // nothing to play: no crash, no record
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(engine->backend()->audio().history().empty());
    s->mute = true;
    s->volume = 0.5f;
    s->PlayOneShot(sky::Assets::LoadClip("Audio/Click"), 0.5f);
    ASSERT_EQ(engine->backend()->audio().history().size(), 1u);
    EXPECT_EQ(engine->backend()->audio().history()[0].volume, 0);
}

TEST_F(AudioTest, HapticsAreRecorded) {
    Steps(1);
    sky::Haptics::Vibrate(0.3f);
    sky::Haptics::Pulse();
    sky::Haptics::Cancel();
    sky::Haptics::Vibrate(0); // nothing to do
    const auto& calls = engine->backend()->haptics().history();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, "vibrate");
    EXPECT_FLOAT_EQ(calls[0].seconds, 0.3f);
    EXPECT_EQ(calls[0].frame, 1);
    EXPECT_EQ(calls[1].kind, "pulse");
    EXPECT_EQ(calls[2].kind, "cancel");
}

// The feelings of play: a tick for an on-screen press, a firmer pulse for a hit, both stronger at
// the strong setting and none at all when vibration is off.
TEST_F(AudioTest, TicksAndHitsFollowTheStrength) {
    Steps(1);
    const auto& calls = engine->backend()->haptics().history();
    auto feel = [&](sky::Haptics::Strength s, void (*what)()) {
        sky::Haptics::SetStrength(s);
        size_t before = calls.size();
        what();
        return calls.size() > before ? calls.back() : sky::HapticsBackend::Call{};
    };
    using S = sky::Haptics::Strength;
    for (auto what : {&sky::Haptics::Tick, &sky::Haptics::Hit}) {
        EXPECT_TRUE(feel(S::Off, what).kind.empty());
        auto light = feel(S::Light, what), strong = feel(S::Strong, what);
        EXPECT_GT(light.seconds, 0);
        EXPECT_GT(strong.seconds, light.seconds);
        EXPECT_GT(strong.amplitude, light.amplitude);
    }
    EXPECT_GT(feel(S::Light, &sky::Haptics::Hit).seconds, feel(S::Light, &sky::Haptics::Tick).seconds);
    sky::Haptics::SetStrength(S::Light);
}

// Hours of play record tens of thousands of sounds: the record keeps the newest and stays bounded.
TEST_F(AudioTest, TheRecordOfALongSessionStaysBounded) {
    uitest::WriteWav(dir / "Audio" / "Tick.wav", 0.01f);
    auto clip = sky::Assets::LoadClip("Audio/Tick");
    auto& audio = engine->backend()->audio();
    for (int i = 0; i < 3 * int(sky::kRecentCap); ++i) {
        audio.Play(clip, float(i), 1, false, 0);
        sky::Haptics::Pulse();
    }
    EXPECT_LE(audio.history().size(), sky::kRecentCap);
    EXPECT_GE(audio.history().size(), sky::kRecentCap / 2);
    EXPECT_FLOAT_EQ(audio.history().back().volume, float(3 * sky::kRecentCap - 1));
    EXPECT_LE(engine->backend()->haptics().history().size(), sky::kRecentCap);
}

} // namespace

namespace {

// The player's volumes scale every voice of their group, and music ducks while the window is out
// of focus (and comes back when it returns).
TEST_F(AudioTest, GroupVolumesScaleVoicesAndMusicDucksWithoutFocus) {
    uitest::WriteWav(dir / "Audio" / "Tune.wav", 2.0f);
    sky::AudioSource* sfx = Source("Audio/Tune");
    sky::AudioSource* music = Source("Audio/Tune");
    music->group = "music";
    sky::AudioSource::SetGroupVolume("sound", 0.5f);
    sky::AudioSource::SetGroupVolume("music", 0.8f);
    Steps(1);
    sfx->Play();
    music->Play();
    const auto& played = engine->backend()->audio().history();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_FLOAT_EQ(played[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(played[1].volume, 0.8f);

    sky::Display::SimulateFocus(false);
    EXPECT_FLOAT_EQ(music->Gain(), 0.8f * 0.3f);
    EXPECT_FLOAT_EQ(sfx->Gain(), 0.5f);
    sky::Display::SimulateFocus(true);
    EXPECT_FLOAT_EQ(music->Gain(), 0.8f);

    sky::AudioSource::SetGroupVolume("music", std::nanf("")); // nonsense reads as full volume
    EXPECT_FLOAT_EQ(sky::AudioSource::GroupVolume("music"), 1.0f);
    sky::AudioSource::SetGroupVolume("sound", 7);
    EXPECT_FLOAT_EQ(sky::AudioSource::GroupVolume("sound"), 1.0f);
    sky::Display::SimulateFocus(std::nullopt);
    sky::AudioSource::SetGroupVolume("sound", 1);
}

// With stereo cues on a spatial source is heard from where its node is on the main camera's screen,
// as it starts and as it moves; a plain source from its own pan. Off, every voice is centred.
TEST_F(AudioTest, StereoCuesPlaceSpatialSoundsByWhereTheyAreOnScreen) {
    struct Reset { // a failed check leaves the next test in one channel still
        ~Reset() { sky::AudioSource::SetStereo(false); }
    } reset;
    engine->CreateNode("Camera")->AddComponent<sky::Camera>(); // 1280 x 720 world units at the origin
    uitest::WriteWav(dir / "Audio" / "Hum.wav", 5.0f);
    auto& audio = dynamic_cast<sky::RecordingAudio&>(engine->backend()->audio());
    sky::AudioSource* hum = Source("Audio/Hum");
    hum->spatial = true;
    hum->node()->setPosition({-320, 100, 0}); // half way to the left edge
    sky::AudioSource* plain = Source("Audio/Hum");
    plain->pan = 0.3f;

    hum->Play();
    plain->Play();
    EXPECT_EQ(audio.history().back().pan, 0) << "stereo cues off: centred";
    EXPECT_EQ(audio.PanOf(hum->channel), 0);
    EXPECT_FALSE(audio.stereo());

    sky::AudioSource::SetStereo(true);
    EXPECT_TRUE(audio.stereo()) << "the device plays two channels";
    hum->Play();
    plain->Play();
    EXPECT_NEAR(audio.PanOf(hum->channel).value_or(9), -0.5f, 1e-3f);
    EXPECT_NEAR(audio.PanOf(plain->channel).value_or(9), 0.3f, 1e-3f);
    hum->node()->setPosition({320, 0, 0});
    Steps(1);
    EXPECT_NEAR(audio.PanOf(hum->channel).value_or(9), 0.5f, 1e-3f) << "a playing sound follows its node";
    hum->node()->setPosition({5000, 0, 0});
    plain->pan = std::nanf("");
    Steps(1);
    EXPECT_EQ(audio.PanOf(hum->channel), 1) << "off the screen: at the edge";
    EXPECT_EQ(audio.PanOf(plain->channel), 0) << "a nonsense pan plays centred";

    sky::AudioSource::SetStereo(false);
    Steps(1);
    EXPECT_EQ(audio.PanOf(hum->channel), 0);
}

// A cue lowers the music at once (a short fade) for as long as it asks, then the music comes back;
// cues that overlap keep it down.
TEST_F(AudioTest, MusicDucksUnderCuesAndComesBack) {
    uitest::WriteWav(dir / "Audio" / "Tune.wav", 10.0f);
    auto& audio = dynamic_cast<sky::RecordingAudio&>(engine->backend()->audio());
    sky::AudioSource* music = Source("Audio/Tune");
    music->group = "music";
    sky::AudioSource* sfx = Source("Audio/Tune");
    Steps(1);
    music->Play();
    sfx->Play();
    const auto volume = [&](sky::AudioSource* s) { return audio.VolumeOf(s->channel).value_or(-1); };
    EXPECT_FLOAT_EQ(volume(music), 1);

    sky::AudioSource::Duck(0.5f);
    Steps(3); // 0.1 s: past the fade
    EXPECT_FLOAT_EQ(volume(music), sky::AudioSource::kDuckedMusic);
    EXPECT_FLOAT_EQ(volume(sfx), 1) << "only the music ducks";
    Steps(9); // 0.4 s in: a second cue extends the dip
    sky::AudioSource::Duck(0.5f);
    Steps(12); // 0.8 s: still inside the second dip
    EXPECT_FLOAT_EQ(volume(music), sky::AudioSource::kDuckedMusic);
    Steps(6); // 1.0 s: coming back
    EXPECT_GT(volume(music), sky::AudioSource::kDuckedMusic);
    EXPECT_LT(volume(music), 1);
    Steps(15);
    EXPECT_FLOAT_EQ(volume(music), 1);
}

} // namespace
