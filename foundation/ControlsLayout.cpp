/*
 * Keeps the player's control placements as one JSON object in the preferences, keyed by control
 * name, and does the arithmetic for sizing and placing a control. Load checks each entry by
 * itself, so a bad one costs only its own control. Scale and KeepOnScreen work from their
 * arguments alone and never touch the store.
 */
#include "foundation/ControlsLayout.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/Prefs.h"

namespace {
constexpr const char* kKey = "TouchControlsLayout";
constexpr float kFar = 10000; // no canvas is this wide: a larger offset is a broken entry
} // namespace

ControlsLayout::Places ControlsLayout::Load() {
    Places out;
    const std::string text = sky::Prefs::GetString(kKey);
    if (text.empty()) return out;
    // With exceptions off, malformed text gives a discarded value, which fails the object test
    // below.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const nlohmann::json& v = it.value();
        if (!v.is_object()) continue;
        auto number = [&v](const char* k, float& into) {
            auto f = v.find(k);
            if (f == v.end() || !f->is_number()) return false;
            into = f->get<float>();
            return std::isfinite(into);
        };
        ControlPlace p;
        if (!number("x", p.position.x) || !number("y", p.position.y) || !number("size", p.size)) continue;
        if (std::abs(p.position.x) > kFar || std::abs(p.position.y) > kFar) continue;
        if (p.size < kMinSize || p.size > kMaxSize) continue;
        out[it.key()] = p;
    }
    return out;
}

void ControlsLayout::Save(const Places& places) {
    nlohmann::json j = nlohmann::json::object();
    // Size is clamped to the range Load accepts, then kept to hundredths: 1.237 becomes 1.24.
    for (const auto& [name, p] : places)
        j[name] = {{"x", std::round(p.position.x)},
                   {"y", std::round(p.position.y)},
                   {"size", std::round(std::clamp(p.size, kMinSize, kMaxSize) * 100) / 100}};
    sky::Prefs::SetString(kKey, j.dump());
    sky::Prefs::Save();
}

void ControlsLayout::Reset() {
    sky::Prefs::DeleteKey(kKey);
    sky::Prefs::Save();
}

float ControlsLayout::Scale(float side, int sizePercent, float ownSize, float thumb) {
    float s = static_cast<float>(sizePercent) / 100.0f * std::clamp(ownSize, kMinSize, kMaxSize);
    // The minimum overrides both settings: side 80 at scale 0.5 spans 40, so a thumb of 60 gives
    // 0.75. A zero side must not reach the division.
    if (side > 0 && side * s < thumb) s = thumb / side;
    return s;
}

float ControlsLayout::KeepOnScreen(float offset, float anchor, float half, float canvas, float lo, float hi) {
    // The centre in canvas units from the low edge, kept between the insets, then back.
    float centre = anchor * canvas + offset;
    float from = lo + half, to = canvas - hi - half;
    // std::clamp needs from <= to, so an oversized control is centred instead. Anchor 1, canvas
    // 1000, offset -20, half 50, hi 30: centre 980 becomes 920, returned as -80.
    centre = from <= to ? std::clamp(centre, from, to) : canvas * 0.5f;
    return centre - anchor * canvas;
}
