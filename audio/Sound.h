// One of a fighter's sounds: its data and the audio source it plays on.
#pragma once
#include "foundation/SoundData.h"
#include "platform/Audio.h"
#include "platform/Tween.h"

class Sound {
public:
    SoundData soundData;
    sky::AudioSource* source = nullptr;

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
