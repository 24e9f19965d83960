// A participant of the save store: hands over its data object when the store saves and receives
// its stored text when the store loads.
#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

class ISaveData {
public:
    virtual ~ISaveData() = default;
    // The participant's current data object; the store writes it as compact JSON text.
    virtual nlohmann::ordered_json GetData() = 0;
    // The stored text, or "" when there is none.
    virtual void SetData(const std::string& data) = 0;
    // Registers with the store under the participant's fixed name.
    virtual void RegisterSaveData() = 0;
};
