// JSON conversions for vectors and colours, colour parsing and non-throwing parsing.
#include "platform/Json.h"

#include <cstring>
#include <stdexcept>

namespace sky {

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
    ReadFloats(j, f, 2, 3, "[x, y]");
    v = {f[0], f[1]};
}
void to_json(Json& j, const Vec3& v) {
    j = Json::array({v.x, v.y, v.z});
}
void from_json(const Json& j, Vec3& v) {
    float f[3] = {0, 0, 0};
    ReadFloats(j, f, 2, 3, "[x, y, z]");
    v = {f[0], f[1], f[2]};
}
void to_json(Json& j, const Color& c) {
    j = Json::array({c.r, c.g, c.b, c.a});
}
void from_json(const Json& j, Color& c) {
    if (j.is_string()) {
        static const Color bad{-1, -1, -1, -1};
        Color parsed = Color::FromHex(j.get_ref<const std::string&>().c_str(), bad);
        if (parsed == bad) throw std::invalid_argument("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        c = parsed;
        return;
    }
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

Color Color::FromHex(const char* hex, Color fallback) {
    if (!hex) return fallback;
    if (*hex == '#') ++hex;
    size_t len = std::strlen(hex);
    if (len != 6 && len != 8) return fallback;
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < len / 2; ++i) {
        int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return fallback;
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {ch[0], ch[1], ch[2], ch[3]};
}

Result<Json> ParseJson(const std::string& text, const std::string& what) {
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        return Result<Json>::Fail(what + ": malformed JSON at byte " + std::to_string(e.byte) + ": " +
                                  e.what());
    } catch (const std::exception& e) {
        return Result<Json>::Fail(what + ": malformed JSON: " + e.what());
    }
}

} // namespace sky
