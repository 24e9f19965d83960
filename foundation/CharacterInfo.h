// The stat asset of one fighter at one power level: health, energy, speeds, colours, the data
// record of every state, the hit records and the sound list. Loaded from "CharacterInfo/<name>".
#pragma once
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

#include "foundation/HitData.h"
#include "foundation/SoundData.h"
#include "foundation/StateData.h"
#include "platform/Json.h"
#include "platform/Math.h"

struct CharacterInfo {
    std::string fighterName;
    std::string animatorController; // skin of the fighter's skeleton at this level
    int maxHP = 0;
    int def = 0; // shown in menus; plays no part in damage
    float maxKI = 0;
    sky::Vec2 moveSpd;
    sky::Color kiColor = sky::Color::white();
    sky::Color ghostColor = sky::Color::white();
    NormalMoveData normalMoveData;
    UltimateMoveData ultimateMoveData;
    SuperMoveData superMoveData;
    ChargeEnergyData chargeEnergyData;
    std::vector<AtkStateData> atkData;
    CounterStateData counterStateData;
    DashStateData dashStateData;
    std::vector<HitData> hitDataList;
    std::vector<SoundData> soundData;

    template <class V> void Visit(V& v) {
        v.Req("fighterName", fighterName);
        v.Req("animatorController", animatorController);
        v.Req("maxHP", maxHP);
        v.Opt("def", def);
        v.Req("maxKI", maxKI);
        v.Req("moveSpd", moveSpd);
        v.Req("kiColor", kiColor);
        v.Req("ghostColor", ghostColor);
        v.Req("normalMoveData", normalMoveData);
        v.Req("ultimateMoveData", ultimateMoveData);
        v.Req("superMoveData", superMoveData);
        v.Req("chargeEnergyData", chargeEnergyData);
        v.Req("atkData", atkData);
        v.Req("counterStateData", counterStateData);
        v.Req("dashStateData", dashStateData);
        v.Req("hitDataList", hitDataList);
        v.Req("soundData", soundData);
    }
};

// Reads a stat asset from parsed JSON. Errors name `file` and the key path ("atkData[2].endTime").
// Besides the field types it checks that the combo has its four steps.
sky::Result<CharacterInfo> ParseCharacterInfo(const nlohmann::json& j, const std::string& file);
// Loads "CharacterInfo/<name>".
sky::Result<CharacterInfo> LoadCharacterInfo(const std::string& name);

void from_json(const nlohmann::json& j, CharacterInfo& c);
void to_json(nlohmann::json& j, const CharacterInfo& c);
