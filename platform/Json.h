// JSON conversions for the engine's value types, and a small result type for loads from outside
// input: a value or an error message naming the file and the key.
#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>

#include "platform/Math.h"

namespace sky {

using Json = nlohmann::json;

// Vec2/Vec3: [x, y] / [x, y, z]. Color: "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] in 0..1.
void to_json(Json& j, const Vec2& v);
void from_json(const Json& j, Vec2& v);
void to_json(Json& j, const Vec3& v);
void from_json(const Json& j, Vec3& v);
void to_json(Json& j, const Color& c);
void from_json(const Json& j, Color& c);

template <class T> class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    static Result Fail(std::string message) {
        Result r;
        r.error_ = std::move(message);
        return r;
    }
    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return *value_; }
    T& value() { return *value_; }
    const T* operator->() const { return &*value_; }
    const std::string& error() const { return error_; }

private:
    Result() = default;
    std::optional<T> value_;
    std::string error_;
};

// Parses text without throwing; the error names `what` (a file path) and the position.
Result<Json> ParseJson(const std::string& text, const std::string& what);

} // namespace sky
