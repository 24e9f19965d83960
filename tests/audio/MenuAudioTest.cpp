// The interface's sounds and music obey the player's switches, and a pooled one-shot sound goes
// back to its pool once both its lifetime and its clip are over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/AutoPlayAudio.h"
#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Pool.h"
#include "tests/platform/UiFixture.h"
#include "tests/progress/ProgressEnv.h"

namespace {

// What the interface played so far: "sound CLICK", "music MAIN", ...
std::vector<std::string> Played(ProgressEnv& env) {
    std::vector<std::string> out;
    for (const char* type : {"sound", "music"})
        for (const auto& e : env.EventsOf(type))
            out.push_back(std::string(type) + " " + e["name"].get<std::string>());
    return out;
}

TEST(MenuAudio, SoundsAndMusicPlayOnlyWhileTheirSwitchIsOn) {
    ProgressEnv env;
    PlayerProgress::I()->SetSoundOn(true);
    PlayerProgress::I()->SetMusicOn(true);
    AudioManager* audio = AudioManager::I();
    // Asked for before the manager's first frame: still heard.
    audio->PlaySound(MenuSoundIndex::CLICK);
    audio->PlayMusic(MusicIndex::MAIN);
    EXPECT_EQ(Played(env), (std::vector<std::string>{"sound CLICK", "music MAIN"}));
    EXPECT_EQ(audio->currentMusic, MusicIndex::MAIN);

    PlayerProgress::I()->SetSoundOn(false);
    PlayerProgress::I()->SetMusicOn(false);
    audio->PlaySound(MenuSoundIndex::BACK);
    audio->PlayMusic(MusicIndex::BATTLE);
    EXPECT_EQ(Played(env).size(), 2u);
    EXPECT_EQ(audio->currentMusic, MusicIndex::MAIN); // StopMusic still finds the one playing
}

class PooledSound : public uitest::UiTest {
protected:
    void Write(const std::string& assetPath, const std::string& text) {
        std::filesystem::create_directories((dir / assetPath).parent_path());
        std::ofstream(dir / (assetPath + ".json")) << text;
    }
};

// A hit sound spawned under a fighter (not under its pool) plays once, goes back once both its
// lifetime and its clip are over, and stays silent while the battle's sounds are off.
TEST_F(PooledSound, PlaysOnceAndGoesBackAfterItsClip) {
    uitest::WriteWav(dir / "Audio" / "Pop.wav", 0.5f);
    Write("Effects/Pop", R"({"name": "Pop", "components": [{"type": "AudioSource", "clip": "Audio/Pop"},
                                                         {"type": "AutoPlayAudio", "lifeTime": 0.1}]})");
    sky::SpawnPool* pool = sky::SpawnPool::Create("Sounds");
    sky::Node* fighter = engine->CreateNode("Fighter");
    const auto& played = engine->backend()->audio().history();
    sky::Node* pop = pool->Spawn("Effects/Pop", {}, {}, fighter);
    ASSERT_NE(pop, nullptr);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played.back().clip, "Audio/Pop");
    Steps(14); // past the lifetime, not the clip
    EXPECT_TRUE(pool->IsSpawned(pop));
    Steps(2);
    EXPECT_FALSE(pool->IsSpawned(pop));

    AutoPlayAudio::muted = true;
    EXPECT_EQ(pool->Spawn("Effects/Pop"), pop);
    AutoPlayAudio::muted = false;
    EXPECT_EQ(played.size(), 1u);
}

} // namespace
