// The seasonal gift: one free fighter that becomes claimable 24 hours after the service first ran
// on this device. The moment it becomes claimable is kept in the save store under "noel_gift".
#pragma once
#include <string>

#include "foundation/SingletonMono.h"
#include "progress/ISaveData.h"

class NoelGift : public Singleton<NoelGift>, public ISaveData {
public:
    static constexpr const char* kSaveName = "noel_gift";
    static inline const std::string sNoelGiftFighter = "Boss15";

    struct SaveData {
        std::string ClaimedDay; // UTC date-time text ("2026-12-23T20:45:30.1234567Z")
    };
    SaveData saveData;

    void RegisterSaveData() override;
    nlohmann::ordered_json GetData() override;
    // The gift never waits longer than this from now.
    static constexpr double kCooldownSeconds = 86'400;

    // A fresh record when `data` is empty or unreadable. A ClaimedDay that is empty, does not read
    // as a date-time, or lies more than a day ahead (a clock set back, a damaged file) becomes
    // now + 1 day, so the gift is never lost and never opens early; Init() then stores it.
    void SetData(const std::string& data) override;
    // Saves the store so that a freshly filled ClaimedDay is kept.
    void Init();
    // Seconds until the gift can be claimed; negative once that moment has passed. Never more
    // than a day: a ClaimedDay further ahead is brought back to now + 1 day first.
    double GetRemainTime();
    // The gift fighter is already unlocked.
    bool IsClaimedGift() const;
};
