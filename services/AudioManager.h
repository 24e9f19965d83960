// PROVISIONAL: owned by fighter; replaced when the owner's version lands.
// Interface sounds and music tracks asked for by the screens.
#pragma once
#include <cstdint>

#include "foundation/SingletonMono.h"

enum class MenuSoundIndex : int32_t {
    None = -1,
    BACK = 0,
    FIGHT = 1,
    READY = 2,
    KO = 3,
    CLICK = 4,
    CHOOSE = 5
};
enum class MusicIndex : int32_t { None = -1, MAIN = 0, ARCADE = 1, VERUS = 2, PREPARE = 3, BATTLE = 4 };

class AudioManager : public SingletonMono<AudioManager> {
public:
    MusicIndex currentMusic = MusicIndex::None;
    void PlaySound(MenuSoundIndex index) { (void)index; }
    void PlayMusic(MusicIndex index) { currentMusic = index; }
    void StopMusic() {}
};
