#include "progress/NoelGift.h"

#include <nlohmann/json.hpp>

#include <optional>

#include "platform/Json.h"
#include "platform/Log.h"
#include "progress/DateTimeHelper.h"
#include "progress/PlayerProgress.h"
#include "progress/SaveStore.h"

using nlohmann::ordered_json;

namespace {
std::string TomorrowUtcText() {
    return DateTimeHelper::GetUtcNow().AddDays(1).ToRoundTrip();
}

// The instant as 100 ns ticks of UTC since year 1.
int64_t UtcTicks(const DateTime& d) {
    switch (d.kind) {
    case DateTime::Kind::Utc:
        return d.ticks;
    case DateTime::Kind::Local:
        return d.ticks - int64_t(d.offsetMinutes) * 60 * DateTime::TicksPerSecond;
    case DateTime::Kind::Unspecified:
        break;
    }
    return d.ToUtc().ticks;
}

// Seconds from now to the moment the text names; nullopt when it does not read as a date-time.
std::optional<double> SecondsUntil(const std::string& text) {
    auto claimable = DateTime::Parse(text);
    if (!claimable) return std::nullopt;
    // Compare instants: the text may carry any zone (or none, meaning local time). Counted in
    // ticks, which span years 1 to 9999 without overflow (nanosecond time points do not).
    int64_t diff = UtcTicks(*claimable) - UtcTicks(DateTimeHelper::GetUtcNow());
    return double(diff) / double(DateTime::TicksPerSecond);
}
} // namespace

void NoelGift::RegisterSaveData() {
    SaveStore::I().Register(kSaveName, this, true);
}

ordered_json NoelGift::GetData() {
    ordered_json j;
    j["ClaimedDay"] = saveData.ClaimedDay;
    return j;
}

void NoelGift::SetData(const std::string& data) {
    saveData = SaveData();
    if (!data.empty()) {
        ordered_json j = sky::CheckJsonBounds(data, "", {sky::JsonBound::kSaveStore})
                             ? ordered_json(ordered_json::value_t::discarded)
                             : ordered_json::parse(data, nullptr, /*allow_exceptions=*/false);
        if (j.is_object()) {
            if (auto it = j.find("ClaimedDay"); it != j.end() && it->is_string())
                saveData.ClaimedDay = it->get<std::string>();
        } else {
            sky::Log::Errorf("seasonal gift: the stored record is unreadable; starting a new one");
        }
    }
    if (saveData.ClaimedDay.empty()) {
        saveData.ClaimedDay = TomorrowUtcText();
        return;
    }
    // Mended here rather than when the dialog asks, so that Init() stores the mended moment before
    // the next load could bring the bad text back.
    auto remain = SecondsUntil(saveData.ClaimedDay);
    if (!remain || *remain > kCooldownSeconds) {
        sky::Log::Warningf("seasonal gift: stored moment \"{}\" is {}; the gift opens a day from now",
                           saveData.ClaimedDay, remain ? "more than a day ahead" : "not a date-time");
        saveData.ClaimedDay = TomorrowUtcText();
    }
}

void NoelGift::Init() {
    SaveStore::I().Save(true, true);
}

double NoelGift::GetRemainTime() {
    auto remain = SecondsUntil(saveData.ClaimedDay);
    if (!remain || *remain > kCooldownSeconds) {
        saveData.ClaimedDay = TomorrowUtcText();
        remain = kCooldownSeconds;
    }
    return *remain;
}

bool NoelGift::IsClaimedGift() const {
    return PlayerProgress::I()->IsUnlockCharacter(sNoelGiftFighter);
}
