// One way to read a JSON value into a typed field, shared by every reader of fields (tables,
// stat assets, object templates): the value is converted only when it has the right type and
// fits, and otherwise nothing is written and what was expected is returned, for the reader's
// error message ("expected an integer in range").
#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include "platform/Json.h"
#include "platform/Math.h"

namespace sky {

// nullptr when `out` now holds `v`; else what was expected ("a string", "a number", ...).
// Enumerations are read by their value names, and a name the enumeration does not know is
// refused (a plain conversion would quietly give the first value).
template <class T> const char* ReadJsonValue(const Json& v, T& out) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (!v.is_string()) return "a string";
        out = v.get<std::string>();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean()) return "true or false";
        out = v.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (!v.is_number_integer()) return "an integer";
        bool fits = v.is_number_unsigned()
                        ? v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max())
                        : (v.get<int64_t>() >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                           v.get<int64_t>() <= static_cast<int64_t>(std::numeric_limits<T>::max()));
        if (!fits) return "an integer in range";
        out = v.get<T>();
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!v.is_number()) return "a number";
        out = v.get<T>();
    } else if constexpr (std::is_enum_v<T>) {
        if (!v.is_string()) return "a value name";
        T parsed = v.get<T>();
        if (Json(parsed) != v) return "a known value name";
        out = parsed;
    } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3>) {
        constexpr size_t n = std::is_same_v<T, Vec2> ? 2 : 3;
        if (!v.is_array() || v.size() != n) return n == 2 ? "an array of 2 numbers" : "an array of 3 numbers";
        for (auto& e : v)
            if (!e.is_number()) return n == 2 ? "an array of 2 numbers" : "an array of 3 numbers";
        from_json(v, out);
    } else if constexpr (std::is_same_v<T, Color>) {
        bool good = v.is_string() || (v.is_array() && (v.size() == 3 || v.size() == 4));
        if (v.is_array())
            for (auto& e : v)
                good = good && e.is_number();
        if (!good) return "a colour (\"#RRGGBB[AA]\" or [r, g, b, a])";
        if (v.is_array() && v.size() == 3) {
            out = Color(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), 1.0f);
            return nullptr;
        }
        try {
            from_json(v, out);
        } catch (const std::exception&) {
            return "a colour (\"#RRGGBB[AA]\" or [r, g, b, a])";
        }
    } else {
        try {
            out = v.get<T>();
        } catch (const std::exception&) {
            return "a valid value";
        }
    }
    return nullptr;
}

} // namespace sky
