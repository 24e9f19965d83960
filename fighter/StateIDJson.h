// The names StateID values have in the data files, the stored records and the events.
#pragma once
#include <nlohmann/json.hpp>

#include "fighter/StateID.h"

// Maps StateID to and from text through nlohmann's enum macro, which must sit in the enum's own
// namespace. Both directions search this table and fall back to its first entry, so NullStateID
// has to stay first: an unknown name reads as NullStateID, and a state left out of the table is
// written as "NullStateID". Renaming a string stops existing data from matching it.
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
