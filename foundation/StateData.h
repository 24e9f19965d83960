// Per-power-level data records of the fighter states. Times are seconds on the state's run timer,
// distances world units, speeds units per second, costs energy points.
#pragma once
#include <nlohmann/json_fwd.hpp>

#include <vector>

#include "foundation/ParticleEffect.h"
#include "foundation/SoundIndex.h"

// One melee combo step.
struct AtkStateData {
    // Top speed of the lunge, which friction then wears down: with linear deceleration, 10 units
    // per second at a friction of 20 is gone after 0.5 s.
    float spdMax = 0;
    SoundIndex atkSound = SoundIndex::None;
    float friction = 0; // linear deceleration of the lunge
    float moveTime = 0;
    float endTime = 0;
    float changeTime = 0;

    // The visitor decides what happens to a field, so one list can serve reading and writing
    // alike. A new member has to be added here too, or no visitor sees it. The quoted keys are the
    // names in the data and are independent of the member names.
    template <class V> void Visit(V& v) {
        v.Req("spdMax", spdMax);
        v.Req("atkSound", atkSound);
        v.Req("friction", friction);
        v.Req("moveTime", moveTime);
        v.Req("endTime", endTime);
        v.Req("changeTime", changeTime);
    }
};

struct DashStateData {
    float waitTime = 0;
    float changeTime = 0;
    float endTime = 0;
    float kiCost = 0;

    template <class V> void Visit(V& v) {
        v.Req("waitTime", waitTime);
        v.Req("changeTime", changeTime);
        v.Req("endTime", endTime);
        v.Req("kiCost", kiCost);
    }
};

struct CounterStateData {
    // Starting glide speed. With a friction of 0.9, a speed of 10 becomes 9 after one frame and
    // 8.1 after two, so 1 keeps the speed and 0 stops it at once.
    float spd = 0;
    float moveTime = 0;
    // Not interchangeable with the friction of AtkStateData: this is a factor per frame, so the
    // slowdown in seconds depends on the frame rate.
    float friction = 0; // multiplied into the glide speed once per frame
    float endTime = 0;
    float counterTime = 0;
    // Both lists start empty, which stands for a counter that spawns nothing; they go through Opt,
    // unlike the numbers above them.
    std::vector<Projectile> projectile;
    std::vector<ParticleEffect> particleFx;

    template <class V> void Visit(V& v) {
        v.Req("spd", spd);
        v.Req("moveTime", moveTime);
        v.Req("friction", friction);
        v.Req("endTime", endTime);
        v.Req("counterTime", counterTime);
        v.Opt("projectile", projectile);
        v.Opt("particleFx", particleFx);
    }
};

struct ChargeEnergyData {
    float recoverySpd = 0;
    float waitTime = 0;
    float transformTime = 0;

    template <class V> void Visit(V& v) {
        v.Req("recoverySpd", recoverySpd);
        v.Req("waitTime", waitTime);
        // The key and the member are spelled differently; data is matched by the key, so renaming
        // the member must leave the string as it is.
        v.Req("tranformTime", transformTime);
    }
};

struct NormalMoveData {
    // Exactly one projectile and one effect, both passed through Req, where the counter and
    // ultimate records hold their effects in lists.
    Projectile projectile;
    ParticleEffect particleFx;
    float endTime = 0;
    float kiCost = 0;

    template <class V> void Visit(V& v) {
        v.Req("projectile", projectile);
        v.Req("particleFx", particleFx);
        v.Req("endTime", endTime);
        v.Req("kiCost", kiCost);
    }
};

struct SuperMoveData {
    SoundIndex pushSound = SoundIndex::None;
    SoundIndex atkSound = SoundIndex::None;
    float moveTime = 0;
    float endMoveTime = 0;
    float endAtkTime = 0;
    float spdMax = 0;
    // Here the loss grows with the current speed, so the dash slows sharply at first and then ever
    // more gently, unlike the steady loss in AtkStateData.
    float friction = 0; // proportional deceleration

    template <class V> void Visit(V& v) {
        v.Req("pushSound", pushSound);
        v.Req("atkSound", atkSound);
        v.Req("moveTime", moveTime);
        v.Req("endMoveTime", endMoveTime);
        v.Req("endAtkTime", endAtkTime);
        v.Req("spdMax", spdMax);
        v.Req("friction", friction);
    }
};

struct UltimateMoveData {
    // The single projectile goes through Req, while the two effect lists go through Opt and may
    // stay empty.
    Projectile projectile;
    std::vector<ParticleEffect> prepareFx;
    std::vector<ParticleEffect> auraFx;
    float endTime = 0;
    float chargeEnergyTime = 0;
    float pushSpeed = 0;
    float kiCost = 0;

    template <class V> void Visit(V& v) {
        v.Req("projectile", projectile);
        v.Opt("prepareFx", prepareFx);
        v.Opt("auraFx", auraFx);
        v.Req("endTime", endTime);
        v.Req("chargeEnergyTime", chargeEnergyTime);
        v.Req("pushSpeed", pushSpeed);
        v.Req("kiCost", kiCost);
    }
};

// Declares the pair of free functions that nlohmann::json finds by argument-dependent lookup, so
// they must stay in the same namespace as the records. The forward header is enough because json
// appears only by reference.
#define SKY_STATE_DATA_JSON(T)                                                                               \
    void from_json(const nlohmann::json& j, T& r);                                                           \
    void to_json(nlohmann::json& j, const T& r);
// The macro supplies its own semicolons, so these lines carry none. A new record needs a line here
// as well as its Visit, or json has no conversion for it.
SKY_STATE_DATA_JSON(AtkStateData)
SKY_STATE_DATA_JSON(DashStateData)
SKY_STATE_DATA_JSON(CounterStateData)
SKY_STATE_DATA_JSON(ChargeEnergyData)
SKY_STATE_DATA_JSON(NormalMoveData)
SKY_STATE_DATA_JSON(SuperMoveData)
SKY_STATE_DATA_JSON(UltimateMoveData)
#undef SKY_STATE_DATA_JSON
