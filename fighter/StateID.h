// Identifiers of the fighter states. The dead and win states also report NullStateID.
#pragma once
#include <nlohmann/json.hpp>

enum class StateID : int {
    NullStateID = 0,
    IdleStateID = 1,
    MoveStateID = 2,
    BlockStateID = 3,
    ChargeEnergyStateID = 4,
    DashStateID = 5,
    AtkComboStateID = 6,
    SuperMoveStateID = 7,
    NormalMoveStateID = 8,
    CounterStateID = 9,
    UltimateMoveStateID = 10,
    HitNormalStateID = 11,
    HitHardStateID = 12,
};

NLOHMANN_JSON_SERIALIZE_ENUM(StateID, {
                                          {StateID::NullStateID, "NullStateID"},
                                          {StateID::IdleStateID, "IdleStateID"},
                                          {StateID::MoveStateID, "MoveStateID"},
                                          {StateID::BlockStateID, "BlockStateID"},
                                          {StateID::ChargeEnergyStateID, "ChargeEnergyStateID"},
                                          {StateID::DashStateID, "DashStateID"},
                                          {StateID::AtkComboStateID, "AtkComboStateID"},
                                          {StateID::SuperMoveStateID, "SuperMoveStateID"},
                                          {StateID::NormalMoveStateID, "NormalMoveStateID"},
                                          {StateID::CounterStateID, "CounterStateID"},
                                          {StateID::UltimateMoveStateID, "UltimateMoveStateID"},
                                          {StateID::HitNormalStateID, "HitNormalStateID"},
                                          {StateID::HitHardStateID, "HitHardStateID"},
                                      })
