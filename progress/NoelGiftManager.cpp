/*
 * Keeps the moment a free fighter becomes claimable as one date-time text and counts down to it.
 * SaveGameManager exchanges that text through SetData and GetData, so RegisterSaveData has to come
 * before a load. A missing or unreadable moment becomes one day from now, and Init saves the store
 * to keep it.
 */
#include "progress/NoelGiftManager.h"

#include "platform/Json.h"
#include "platform/Log.h"
#include "progress/DataManager.h"
#include "progress/DateTimeHelper.h"
#include "progress/SaveGameManager.h"

using nlohmann::ordered_json;

namespace {
std::string TomorrowUtcText() {
    return DateTimeHelper::GetUtcNow().AddDays(1).ToRoundTrip();
}
} // namespace

void NoelGiftManager::RegisterSaveData() {
    SaveGameManager::I().Register(kSaveName, this, true);
}

ordered_json NoelGiftManager::GetData() {
    ordered_json j;
    j["ClaimedDay"] = mSaveData.ClaimedDay;
    return j;
}

void NoelGiftManager::SetData(const std::string& data) {
    mSaveData = SaveData();
    if (!data.empty()) {
        // Text outside the save-store bounds becomes a discarded value without being parsed; a
        // syntax error gives the same, as exceptions are off. Neither is an object, so both end in
        // the error branch.
        ordered_json j = sky::CheckJsonBounds(data, "", {sky::JsonBound::kSaveStore})
                             ? ordered_json(ordered_json::value_t::discarded)
                             : ordered_json::parse(data, nullptr, /*allow_exceptions=*/false);
        if (j.is_object()) {
            if (auto it = j.find("ClaimedDay"); it != j.end() && it->is_string())
                mSaveData.ClaimedDay = it->get<std::string>();
        } else {
            sky::Log::Errorf("seasonal gift: the stored record is unreadable; starting a new one");
        }
    }
    if (mSaveData.ClaimedDay.empty()) mSaveData.ClaimedDay = TomorrowUtcText();
}

void NoelGiftManager::Init() {
    SaveGameManager::I().Save(true, true);
}

double NoelGiftManager::GetRemainTime() {
    auto claimable = DateTime::Parse(mSaveData.ClaimedDay);
    if (!claimable) {
        mSaveData.ClaimedDay = TomorrowUtcText();
        claimable = DateTime::Parse(mSaveData.ClaimedDay);
    }
    // Compare instants: the text may carry any zone (or none, meaning local time).
    auto diff = claimable->ToTimePoint() - DateTimeHelper::GetUtcNow().ToTimePoint();
    // Negative once the moment has passed: 90 seconds after it gives -90.
    return std::chrono::duration<double>(diff).count();
}

bool NoelGiftManager::IsClaimedGift() const {
    return DataManager::I()->IsUnlockCharacter(sNoelGiftFighter);
}
