// JSON conversions for the engine's value types, and a small result type for loads from outside
// input: a value or an error message naming the file and the key.
#pragma once
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/Math.h"

// The parser's event type, declared as nlohmann-json 3.11 defines it (Json.cpp checks that
// JsonFilter is the parser's callback type).
NLOHMANN_JSON_NAMESPACE_BEGIN
namespace detail {
enum class parse_event_t : std::uint8_t;
}
NLOHMANN_JSON_NAMESPACE_END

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

// Bounds for a document from outside the game. Every reader of outside JSON states its own size
// bound (what fits its role); the depth bound is shared: no file the game reads nests deeper, and a
// document nested thousands of levels deep would otherwise exhaust the stack of every recursive
// walk over it (destruction, dumping, copying).
struct JsonLimits {
    static constexpr size_t kMaxDepth = 64;
    size_t maxBytes = 4u << 20;
    size_t maxDepth = kMaxDepth;
    // False: a key twice in one object is refused, for documents from others where which of the
    // two was meant cannot be told (the gift service's answers). The game's own files keep the
    // last one, as they always have (a skeleton may give a part again to replace it).
    bool duplicateKeys = true;
};

// Size bounds by role.
namespace JsonBound {
constexpr size_t kPrefs = 8u << 20;       // the preference store (holds the progress record)
constexpr size_t kSettings = 64u << 10;   // settings.json: a handful of addresses
constexpr size_t kSaveStore = 8u << 20;   // one file of the save store
constexpr size_t kGiftAnswer = 64u << 10; // an answer of the gift-code service
constexpr size_t kScriptLine = 1u << 20;  // one line of an automation script
constexpr size_t kScript = 64u << 20;     // a whole automation script
constexpr size_t kRecordingLine = 1u << 20;
constexpr size_t kRecording = 1u << 30; // hours of input at 30 frames a second
constexpr size_t kGameData = 8u << 20;  // a table, template, layout, scene or stat asset
} // namespace JsonBound

// Checks size and nesting without building anything (a linear scan that skips strings); nullopt
// when the text is within bounds, else the reason, naming `what`.
std::optional<std::string> CheckJsonBounds(const std::string& text, const std::string& what,
                                           const JsonLimits& limits);

// Parses text without throwing; the error names `what` (a file path) and the position. Documents
// beyond the bounds are refused before parsing.
template <class J = Json>
Result<J> ParseJsonAs(const std::string& text, const std::string& what, const JsonLimits& limits = {});
Result<Json> ParseJson(const std::string& text, const std::string& what, const JsonLimits& limits = {});

// Reads a whole file of outside input: a missing file, a directory, an unreadable file and a file
// larger than the bound each give an error naming the path and the real cause.
bool ReadBoundedFile(const std::string& path, size_t maxBytes, std::string& bytes, std::string* error);
// The same, then parses it.
template <class J = Json> Result<J> ReadJsonFileAs(const std::string& path, const JsonLimits& limits = {});
Result<Json> ReadJsonFile(const std::string& path, const JsonLimits& limits = {});
// nlohmann's parser callback (Json::parser_callback_t, spelt out so that this header needs only the
// declarations): it sees each value as the parser reads it, and a value it returns false for is
// left out of the document.
using JsonFilter = std::function<bool(int depth, nlohmann::detail::parse_event_t event, Json& parsed)>;
// The same, with the values passed through `filter` as they are read.
Result<Json> ReadJsonFile(const std::string& path, const JsonLimits& limits, const JsonFilter& filter);

extern template Result<Json> ParseJsonAs<Json>(const std::string&, const std::string&, const JsonLimits&);
extern template Result<nlohmann::ordered_json>
ParseJsonAs<nlohmann::ordered_json>(const std::string&, const std::string&, const JsonLimits&);
extern template Result<Json> ReadJsonFileAs<Json>(const std::string&, const JsonLimits&);
extern template Result<nlohmann::ordered_json> ReadJsonFileAs<nlohmann::ordered_json>(const std::string&,
                                                                                      const JsonLimits&);

} // namespace sky
