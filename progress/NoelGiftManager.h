// The seasonal gift: one free fighter that becomes claimable 24 hours after the service first ran
// on this device. The moment it becomes claimable is kept in the save store under "noel_gift".
#pragma once
#include <string>

#include "foundation/SingletonMono.h"
#include "progress/ISaveData.h"

class NoelGiftManager : public Singleton<NoelGiftManager>, public ISaveData {
public:
    static constexpr const char* kSaveName = "noel_gift";
    static inline const std::string sNoelGiftFighter = "Boss15";

    struct SaveData {
        std::string ClaimedDay; // UTC date-time text ("2026-12-23T20:45:30.1234567Z")
    };
    SaveData mSaveData;

    void RegisterSaveData() override;
    nlohmann::ordered_json GetData() override;
    // A fresh record when `data` is empty or unreadable; an empty ClaimedDay becomes now + 1 day.
    void SetData(const std::string& data) override;
    // Saves the store so that a freshly filled ClaimedDay is kept.
    void Init();
    // Seconds until the gift can be claimed; negative once that moment has passed.
    double GetRemainTime();
    // The gift fighter is already unlocked.
    bool IsClaimedGift() const;
};
