// Names of enumeration values as the data files and the automation events write them. The
// enumerations declare their names with NLOHMANN_JSON_SERIALIZE_ENUM in their *Json.h headers, which
// a unit using these helpers includes; they turn a value into its name and read a name strictly (an
// unknown name is an error, not the first value).
#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

template <class E> std::string EnumName(E value) {
    nlohmann::json j = value;
    return j.is_string() ? j.get<std::string>() : std::to_string(static_cast<int>(value));
}

// True and `out` set when `name` is one of E's value names.
template <class E> bool EnumFromName(std::string_view name, E& out) {
    nlohmann::json j = std::string(name);
    E candidate = j.get<E>();
    if (EnumName(candidate) != name) return false;
    out = candidate;
    return true;
}
