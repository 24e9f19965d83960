// A blow: its damage, kind, reaction direction, push and stun, and whether it can be countered or
// breaks a block. Each power level lists one record per attack index.
#pragma once
#include <nlohmann/json_fwd.hpp>

#include <string>

#include "foundation/SoundIndex.h"

enum class HitType : int { Normal = 0, Hard = 1, Broken = 2 };

enum class HitDirection : int { Horizontal = 0, Vertical = 1, None = 2 };

enum class HitDataIndexName : int {
    NONE = 0,
    ATK_COMBO_1 = 1,
    ATK_COMBO_2 = 2,
    ATK_COMBO_3 = 3,
    ATK_COMBO_4 = 4,
    NORMAL_MOVE = 5,
    ULTIMATE_MOVE_0 = 6,
    SUPER_ATK_1 = 7,
    SUPER_ATK_2 = 8,
    SUPER_ATK_PUSH = 9,
    DASH_ATK = 10,
    COUNTER = 11,
    COUNTER_ATK = 12,
    ULTIMATE_MOVE_1 = 13,
    ULTIMATE_MOVE_LOSE = 14,
};

struct HitData {
    HitDataIndexName index = HitDataIndexName::NONE;
    HitType hitType = HitType::Normal;
    HitDirection hitDirection = HitDirection::Horizontal;
    int damage = 0;
    std::string hitFx; // object template of the contact spark; empty = none
    SoundIndex hitSound = SoundIndex::None;
    float pushForce = 0;
    float friction = 0;
    float stunTime = 0;
    float moveTime = 0;
    bool canCounter = false;
    bool canBreakBlock = false;

    bool hasHitFx() const { return !hitFx.empty(); }

    // Every field through `ar` (a saved fight's two-way image).
    template <class A> void Persist(A& ar) {
        ar(index, hitType, hitDirection, damage, hitFx, hitSound, pushForce, friction, stunTime, moveTime,
           canCounter, canBreakBlock);
    }

    template <class V> void Visit(V& v) {
        v.Req("index", index);
        v.Req("hitType", hitType);
        v.Req("hitDirection", hitDirection);
        v.Req("dame", damage);
        v.Opt("hitFx", hitFx);
        v.Req("hitSound", hitSound);
        v.Req("pushForce", pushForce);
        v.Req("friction", friction);
        v.Req("stunTime", stunTime);
        v.Req("moveTime", moveTime);
        v.Req("canCounter", canCounter);
        v.Req("canBreakBlock", canBreakBlock);
    }
};

void from_json(const nlohmann::json& j, HitData& h);
void to_json(nlohmann::json& j, const HitData& h);
