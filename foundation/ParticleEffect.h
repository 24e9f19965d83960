// Timed spawn records of the moves: an effect or a projectile to take from the fighter's effect
// pool once the state's run timer passes `timeCreate`, at `offset` in the body's local frame.
#pragma once
#include <nlohmann/json_fwd.hpp>

#include <string>

#include "platform/Math.h"

struct ParticleEffect {
    std::string objectTemplate; // asset path of the object template
    float timeCreate = 0;
    sky::Vec3 offset;
    bool isAutoDestroy = true;

    template <class V> void Visit(V& v) {
        v.Req("objectTemplate", objectTemplate);
        v.Req("timeCreate", timeCreate);
        v.Opt("offset", offset);
        v.Opt("isAutoDestroy", isAutoDestroy);
    }
};

// Same shape as ParticleEffect; its object carries a BaseSkill.
struct Projectile : ParticleEffect {};

void from_json(const nlohmann::json& j, ParticleEffect& p);
void to_json(nlohmann::json& j, const ParticleEffect& p);
inline void from_json(const nlohmann::json& j, Projectile& p) {
    from_json(j, static_cast<ParticleEffect&>(p));
}
inline void to_json(nlohmann::json& j, const Projectile& p) {
    to_json(j, static_cast<const ParticleEffect&>(p));
}
