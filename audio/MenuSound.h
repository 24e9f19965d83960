// An interface sound of the AudioManager.
#pragma once
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

#include "audio/MenuSoundIndex.h"
#include "platform/Audio.h"

class MenuSound {
public:
    MenuSoundIndex soundIndex = MenuSoundIndex::None;
    std::string clip; // asset path; empty = "Audio/Menu/<soundIndex name>"
    float volume = 0.7f;
    float pitch = 1.0f;
    sky::AudioSource* source = nullptr;

    std::string ClipPath() const;
    void SetSource(sky::AudioSource* src);
    void Play();
};
void from_json(const nlohmann::json& j, MenuSound& s);
