/*
 * Builds a fighter's sounds and passes play, stop and pause requests on to them. InitAudio has to
 * come first: it makes one source per record, and until then the other calls find an empty list.
 * The player's sound switch is read there and held in isMute, so a later change counts from the
 * next InitAudio.
 */
#include "audio/AudioHandle.h"

#include "platform/Assets.h"
#include "progress/PlayerProgress.h"

void AudioHandle::InitAudio(const std::vector<SoundData>& soundList) {
    isMute = !PlayerProgress::I()->isSoundOn();
    sounds.clear();
    if (isMute) return;
    sounds.reserve(soundList.size());
    for (size_t i = 0; i < soundList.size(); ++i) {
        sounds.emplace_back(soundList[i]);
        // Kept under the fighter so the sources go with it.
        sky::Node* n = node()->CreateChild(node()->name() + "_sound_" + std::to_string(i));
        auto* src = n->AddComponent<sky::AudioSource>();
        src->spatial = true;
        sounds.back().SetSource(src);
        sounds.back().side = side_;
    }
}

// Works before or after InitAudio: side_ is kept for sounds built later, and existing ones are
// updated at once.
void AudioHandle::SetSide(int side) {
    side_ = side;
    for (Sound& s : sounds)
        s.side = side;
}

// Records go to sounds by position and reuse their sources; with 5 records and 3 sounds the last 2
// are dropped.
void AudioHandle::LoadAudio(const std::vector<SoundData>& soundList) {
    if (isMute) return;
    for (size_t i = 0; i < soundList.size() && i < sounds.size(); ++i)
        sounds[i].SetSoundData(soundList[i]);
}

// Returns a pointer into `sounds`, which InitAudio invalidates.
Sound* AudioHandle::Find(SoundIndex index) {
    for (Sound& s : sounds)
        if (s.soundData.soundIndex == index) return &s;
    return nullptr;
}

void AudioHandle::PlaySound(SoundIndex index) {
    if (isMute) return;
    if (Sound* s = Find(index)) s->Play();
}

void AudioHandle::StopSound(SoundIndex index) {
    if (isMute) return;
    if (Sound* s = Find(index)) s->Stop();
}

void AudioHandle::StopSoundSmooth(SoundIndex index) {
    if (isMute) return;
    if (Sound* s = Find(index)) s->StopSmooth();
}

void AudioHandle::PauseSound(SoundIndex) {
    if (isMute) return;
    for (Sound& s : sounds)
        s.Pause();
}

void AudioHandle::ResumeSound(SoundIndex) {
    if (isMute) return;
    for (Sound& s : sounds)
        s.Resume();
}

SKY_REGISTER_COMPONENT(AudioHandle);
