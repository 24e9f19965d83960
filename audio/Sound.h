// One of a fighter's sounds: its data and the audio source it plays on.
#pragma once
#include "foundation/SoundData.h"
#include "platform/Audio.h"
#include "platform/Tween.h"

class Sound {
public:
    SoundData soundData;
    sky::AudioSource* source = nullptr;
    // The side whose fighter makes the sound (0 left, 1 right; -1 none). With stereo cues on each
    // side has its own timbre, so two fighters of one kind still sound apart.
    int side = -1;
    // Pitch factor of a side's sounds with stereo cues on: the left a semitone up, the right a
    // semitone down (two semitones apart, clear at once without changing what the sound is).
    static float SideTimbre(int side);
    // How long the music ducks under a fighter's sound.
    static constexpr float kDuckSeconds = 0.5f;

    explicit Sound(SoundData data) : soundData(std::move(data)) {}
    void SetSoundData(const SoundData& data);
    void SetSource(sky::AudioSource* src);
    void Play();
    void Stop();
    // Fades to silence over 0.4 s, then stops; a later Play cancels the fade.
    void StopSmooth();
    void Pause();
    void Resume();

private:
    void ApplyClip();
    sky::Tween fade_;
};
