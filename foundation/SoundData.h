// One sound of a fighter's power level: which effect it is, its clip and how it plays.
#pragma once
#include <nlohmann/json_fwd.hpp>

#include <string>

#include "foundation/SoundIndex.h"

struct SoundData {
    SoundIndex soundIndex = SoundIndex::None;
    // Asset path of the clip; empty means the effect's own clip "Audio/Sfx/<soundIndex name>".
    std::string clip;
    float volume = 0.7f;
    float pitch = 1.0f;
    bool isLoop = false;

    std::string ClipPath() const;

    template <class V> void Visit(V& v) {
        v.Req("soundIndex", soundIndex);
        v.Opt("clip", clip);
        v.Opt("volume", volume);
        v.Opt("pitch", pitch);
        v.Opt("isLoop", isLoop);
    }
};

void from_json(const nlohmann::json& j, SoundData& s);
void to_json(nlohmann::json& j, const SoundData& s);
