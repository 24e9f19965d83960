/*
 * Gives the interface sounds and music tracks an audio source each and plays them by index. Awake
 * fills the lists, then MakeSources gives every entry a child node with its own source, called
 * from Start or an earlier play request. The player's switches are checked at each play request,
 * and an index without an entry is ignored.
 */
#include "audio/AudioManager.h"

#include "platform/Assets.h"
#include "platform/Fields.h"
#include "progress/PlayerProgress.h"

void AudioManager::Reflect(sky::Fields& f) {
    f("sounds", sounds)("musics", musics);
}

void AudioManager::Awake() {
    SingletonMono<AudioManager>::Awake();
    // Each list gets defaults only when it is empty: a template that names just one sound gets no
    // others added.
    if (sounds.empty())
        for (MenuSoundIndex i : {MenuSoundIndex::BACK, MenuSoundIndex::FIGHT, MenuSoundIndex::READY,
                                 MenuSoundIndex::KO, MenuSoundIndex::CLICK, MenuSoundIndex::CHOOSE}) {
            MenuSound s;
            s.soundIndex = i;
            sounds.push_back(s);
        }
    if (musics.empty())
        for (MusicIndex i : {MusicIndex::MAIN, MusicIndex::ARCADE, MusicIndex::VERUS, MusicIndex::PREPARE,
                             MusicIndex::BATTLE}) {
            Music m;
            m.musicIndex = i;
            musics.push_back(m);
        }
}

void AudioManager::Start() {
    MakeSources();
}

void AudioManager::MakeSources() {
    if (sourcesMade_) return;
    // Entries added to the lists after this point get no source, so their Play does nothing.
    sourcesMade_ = true;
    for (size_t i = 0; i < sounds.size(); ++i)
        sounds[i].SetSource(
            node()->CreateChild("sound_" + std::to_string(i))->AddComponent<sky::AudioSource>());
    for (size_t i = 0; i < musics.size(); ++i)
        musics[i].SetSource(
            node()->CreateChild("music_" + std::to_string(i))->AddComponent<sky::AudioSource>());
}

void AudioManager::PlaySound(MenuSoundIndex index) {
    if (!PlayerProgress::I()->isSoundOn()) return;
    MakeSources(); // a sound asked for before the first frame still plays
    for (MenuSound& s : sounds)
        if (s.soundIndex == index) {
            s.Play();
            return;
        }
}

void AudioManager::PlayMusic(MusicIndex index) {
    if (!PlayerProgress::I()->isMusicOn()) return;
    MakeSources();
    for (Music& m : musics)
        if (m.musicIndex == index) {
            m.Play();
            // StopMusic finds the track by this index, so it changes only when an entry was found
            // and told to play.
            currentMusic = index;
            return;
        }
}

// Does not look at the music switch, so a track can still be stopped after the player turns music
// off.
void AudioManager::StopMusic() {
    for (Music& m : musics)
        if (m.musicIndex == currentMusic) {
            m.Stop();
            return;
        }
}

SKY_REGISTER_COMPONENT(AudioManager);
