// Plays the interface sounds and the music tracks the screens ask for, obeying the player's sound
// and music switches. Without entries in its template it carries one entry per index.
#pragma once
#include <vector>

#include "audio/MenuSound.h"
#include "audio/MenuSoundIndex.h"
#include "audio/Music.h"
#include "audio/MusicIndex.h"
#include "foundation/SingletonMono.h"

class AudioManager : public SingletonMono<AudioManager> {
public:
    std::vector<MenuSound> sounds;
    std::vector<Music> musics;
    MusicIndex currentMusic = MusicIndex::None;

    void PlaySound(MenuSoundIndex index);
    void PlayMusic(MusicIndex index);
    void StopMusic();

    void Reflect(sky::Fields& f) override;
    void Awake() override;
    void Start() override;

private:
    void MakeSources();
    bool sourcesMade_ = false;
};
