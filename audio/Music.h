// A music track of the AudioManager; plays looping.
#pragma once
#include <nlohmann/json_fwd.hpp>

#include <string>

#include "audio/MusicIndex.h"
#include "platform/Audio.h"

class Music {
public:
    MusicIndex musicIndex = MusicIndex::None;
    std::string clip; // asset path; empty = "Audio/Music/<musicIndex name>"
    float volume = 1.0f;
    float pitch = 1.0f;
    sky::AudioSource* source = nullptr;

    std::string ClipPath() const;
    void SetSource(sky::AudioSource* src);
    void Play();
    void Stop();
};
void from_json(const nlohmann::json& j, Music& m);
