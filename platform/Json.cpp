// JSON conversions for vectors and colours, colour parsing and non-throwing parsing.
#include "platform/Json.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "platform/Files.h"

// The header spells the parser's callback type out.
static_assert(std::is_same_v<sky::JsonFilter, sky::Json::parser_callback_t>);

namespace sky {

// Copies an array of numbers into `out`, which must have room for `maxCount` floats. The size is
// checked before anything is written, and entries the array doesn't reach keep the caller's
// defaults. Bad input throws, which is how the from_json functions report it.
static void ReadFloats(const Json& j, float* out, size_t minCount, size_t maxCount, const char* what) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
        throw std::invalid_argument(std::string("expected ") + what);
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) throw std::invalid_argument(std::string("expected numbers in ") + what);
        out[i] = j[i].get<float>();
    }
}

void to_json(Json& j, const Vec2& v) {
    j = Json::array({v.x, v.y});
}
void from_json(const Json& j, Vec2& v) {
    float f[3] = {0, 0, 0};
    // A third number is accepted and dropped: [1, 2, 9] reads as (1, 2).
    ReadFloats(j, f, 2, 3, "[x, y]");
    v = {f[0], f[1]};
}
void to_json(Json& j, const Vec3& v) {
    j = Json::array({v.x, v.y, v.z});
}
void from_json(const Json& j, Vec3& v) {
    float f[3] = {0, 0, 0};
    // With only two numbers z stays 0.
    ReadFloats(j, f, 2, 3, "[x, y, z]");
    v = {f[0], f[1], f[2]};
}
void to_json(Json& j, const Color& c) {
    j = Json::array({c.r, c.g, c.b, c.a});
}
void from_json(const Json& j, Color& c) {
    if (j.is_string()) {
        // Parsed channels lie between 0 and 1, so a colour of -1s can't come from valid text and
        // marks failure.
        static const Color bad{-1, -1, -1, -1};
        Color parsed = Color::FromHex(j.get_ref<const std::string&>().c_str(), bad);
        if (parsed == bad) throw std::invalid_argument("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        c = parsed;
        return;
    }
    // Alpha stays 1, opaque, when only three numbers are given.
    float f[4] = {1, 1, 1, 1};
    ReadFloats(j, f, 3, 4, "a colour [r, g, b, a] or \"#RRGGBB\"");
    c = {f[0], f[1], f[2], f[3]};
}

static int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// Takes six or eight hex digits, with or without a leading '#'. Null, another length or a bad
// digit gives `fallback` whole, never a half-read colour.
Color Color::FromHex(const char* hex, Color fallback) {
    if (!hex) return fallback;
    if (*hex == '#') ++hex;
    size_t len = std::strlen(hex);
    if (len != 6 && len != 8) return fallback;
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < len / 2; ++i) {
        int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return fallback;
        // Two digits make one channel: "80" is 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {ch[0], ch[1], ch[2], ch[3]};
}

// Scans the raw text before parsing, so oversized or deeply nested input is refused before the
// parser builds anything from it. It returns the error, or nullopt when the text is within bounds.
// Only brackets outside strings count; whether they match is left to the parser.
std::optional<std::string> CheckJsonBounds(const std::string& text, const std::string& what,
                                           const JsonLimits& limits) {
    if (text.size() > limits.maxBytes)
        return what + ": too large (" + std::to_string(text.size()) + " bytes; at most " +
               std::to_string(limits.maxBytes) + ")";
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a `maxDepth` of 2, "[[[" fails at byte 2, the third bracket.
            if (++depth > limits.maxDepth)
                return what + ": nested deeper than " + std::to_string(limits.maxDepth) +
                       " levels (at byte " + std::to_string(i) + ")";
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Reached only above zero: `depth` is unsigned, and a stray closing bracket would wrap
            // it round.
            --depth;
        }
    }
    return std::nullopt;
}

namespace {
// Carries the repeated key out of the parser's callback. Its own type lets ParseWith tell it from
// the parser's errors.
struct DuplicateKey : std::exception {
    explicit DuplicateKey(std::string k) : key(std::move(k)) {}
    std::string key;
};

// The shared core of the parse functions: bounds first, then the parse, with standard exceptions
// turned into a failed Result whose message starts with `what`. An exception thrown by `filter`
// ends up there too. `filter` may be empty.
template <class J>
Result<J> ParseWith(const std::string& text, const std::string& what, const JsonLimits& limits,
                    const typename J::parser_callback_t& filter) {
    if (auto bad = CheckJsonBounds(text, what, limits)) return Result<J>::Fail(*bad);
    try {
        if (limits.duplicateKeys) return J::parse(text, filter);
        // The keys of each open object, innermost last.
        std::vector<std::vector<std::string>> open;
        auto checked = [&](int depth, nlohmann::detail::parse_event_t event, J& parsed) {
            using E = nlohmann::detail::parse_event_t;
            if (event == E::object_start) {
                // A fresh list per object, so {"a": 1, "b": {"a": 2}} passes while {"a": 1, "a":
                // 2} fails.
                open.emplace_back();
            } else if (event == E::object_end) {
                if (!open.empty()) open.pop_back();
            } else if (event == E::key && !open.empty()) {
                const auto& key = parsed.template get_ref<const std::string&>();
                auto& keys = open.back();
                if (std::find(keys.begin(), keys.end(), key) != keys.end()) throw DuplicateKey(key);
                keys.push_back(key);
            }
            // The duplicate check has already run here, so a key that the filter drops still
            // counts as seen.
            return filter ? filter(depth, event, parsed) : true;
        };
        return J::parse(text, checked);
    } catch (const DuplicateKey& e) {
        // The specific handlers must stand before the std::exception one, which would otherwise
        // catch these as well.
        return Result<J>::Fail(what + ": key \"" + e.key + "\" appears twice in one object");
    } catch (const typename J::parse_error& e) {
        return Result<J>::Fail(what + ": malformed JSON at byte " + std::to_string(e.byte) + ": " + e.what());
    } catch (const std::exception& e) {
        return Result<J>::Fail(what + ": malformed JSON: " + e.what());
    }
}
} // namespace

template <class J>
Result<J> ParseJsonAs(const std::string& text, const std::string& what, const JsonLimits& limits) {
    return ParseWith<J>(text, what, limits, nullptr);
}

Result<Json> ParseJson(const std::string& text, const std::string& what, const JsonLimits& limits) {
    return ParseJsonAs<Json>(text, what, limits);
}

// Reads a whole regular file of at most `maxBytes`. `bytes` is assigned only on success, and
// `error`, which may be null, gets a reason that begins with the path.
bool ReadBoundedFile(const std::string& path, size_t maxBytes, std::string& bytes, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    // A write to this path may still be queued with the background writer; reading before it lands
    // could return the old contents.
    Files::AwaitWrites(path);
    // Without O_NONBLOCK, opening a named pipe that has no writer would hang here, before the file
    // type can be checked.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return fail("missing");
        return fail(std::string("cannot be read: ") + std::strerror(errno));
    }
    // Asks the open descriptor and not the path, so the answers concern the very file that is read
    // below. Zeroed first, as the directory test reads it even when fstat fails.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        bool dir = S_ISDIR(st.st_mode);
        ::close(fd);
        return fail(dir ? "cannot be read: it is a directory" : "cannot be read: not a regular file");
    }
    if (size_t(st.st_size) > maxBytes) {
        ::close(fd);
        return fail("too large (" + std::to_string(st.st_size) + " bytes; at most " +
                    std::to_string(maxBytes) + ")");
    }
    std::string out;
    out.reserve(size_t(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved before close(), which may change errno.
            int e = errno;
            ::close(fd);
            return fail(std::string("cannot be read: ") + std::strerror(e));
        }
        if (n == 0) break;
        out.append(buf, size_t(n));
        // The size from fstat is only a first test: a file may grow while it is read. Checking
        // after each block keeps the overshoot to one buffer.
        if (out.size() > maxBytes) {
            ::close(fd);
            return fail("too large (more than " + std::to_string(maxBytes) + " bytes)");
        }
    }
    ::close(fd);
    bytes = std::move(out);
    return true;
}

template <class J> Result<J> ReadJsonFileAs(const std::string& path, const JsonLimits& limits) {
    std::string text, error;
    // The error already names the path, so it is passed on as it stands.
    if (!ReadBoundedFile(path, limits.maxBytes, text, &error)) return Result<J>::Fail(error);
    return ParseJsonAs<J>(text, path, limits);
}

Result<Json> ReadJsonFile(const std::string& path, const JsonLimits& limits) {
    return ReadJsonFileAs<Json>(path, limits);
}

// Offered for Json alone, since JsonFilter is the callback type of that class and not of
// ordered_json.
Result<Json> ReadJsonFile(const std::string& path, const JsonLimits& limits, const JsonFilter& filter) {
    std::string text, error;
    if (!ReadBoundedFile(path, limits.maxBytes, text, &error)) return Result<Json>::Fail(error);
    return ParseWith<Json>(text, path, limits, filter);
}

// The template bodies live in this .cpp, so other files can link only against the types
// instantiated here. Supporting another JSON type means adding its pair of lines.
template Result<Json> ParseJsonAs<Json>(const std::string&, const std::string&, const JsonLimits&);
template Result<nlohmann::ordered_json>
ParseJsonAs<nlohmann::ordered_json>(const std::string&, const std::string&, const JsonLimits&);
template Result<Json> ReadJsonFileAs<Json>(const std::string&, const JsonLimits&);
template Result<nlohmann::ordered_json> ReadJsonFileAs<nlohmann::ordered_json>(const std::string&,
                                                                               const JsonLimits&);

} // namespace sky
