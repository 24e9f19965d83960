// Redeems eight-character gift codes. Each code names a small JSON document on a remote text
// service, fetched from the base address followed by the code; it lists diamonds and fighters to
// grant and may bind the code to one player. Codes redeemed here are kept in the save store
// under "gift_code", so each is redeemed once per device.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/SingletonMono.h"
#include "progress/ISaveData.h"
#include "progress/PendingReward.h"

class GiftCodes : public SingletonMono<GiftCodes>, public ISaveData {
public:
    static constexpr const char* kSaveName = "gift_code";
    static constexpr size_t kCodeLength = 8;
    // Bounds of a document: more than this is no gift any operator means to send, so such an
    // answer is refused as malformed rather than paid.
    static constexpr int32_t kMaxDiamond = 1'000'000;
    static constexpr size_t kMaxFighters = 64;
    static constexpr size_t kMaxFighterNameLength = 64;

    enum class eReturnCode : int32_t {
        None = -1,                // redeemed
        Invalid_GiftCode = 0,     // empty, malformed, or no usable document
        NoInternetConnection = 1, // the device reports no network
        InternalError = 2,        // the request failed, or no service is configured
        UsedGiftCode = 3,         // already redeemed on this device
        WrongUDID = 4,            // bound to another player
        NUM = 5,
    };

    struct SaveData {
        std::vector<std::string> UsedGiftCode;
        // Rewards of redeemed codes not yet known to be in the progress record (stored as
        // "Pending", and only while there are any).
        std::vector<PendingReward> Pending;
    };
    // The remote document.
    struct GiftCodeReward {
        std::string UDID; // empty: anyone may redeem; else the redeeming player's short id
        int32_t Diamond = 0;
        std::vector<std::string> Fighter;
    };

    // Base address of the code service: the installation setting Settings::giftUrl (settings.json,
    // SKYCLASH_GIFT_URL, --gift-url). Empty = no service: a valid code gets InternalError.
    static std::string BaseUrl();
    static void SetBaseUrl(std::string url);
    // Limits of one request: 10 s and 64 KiB unless a test asks for less.
    static double sTimeoutSeconds;
    static size_t sMaxBytes;

    SaveData saveData;

    void RegisterSaveData() override;
    nlohmann::ordered_json GetData() override;
    void SetData(const std::string& data) override;

    // The first 6 characters of the device identifier.
    std::string GetShortUDID() const;
    // Redeems a code. `done` runs on the frame thread: at once when the code is refused before any
    // request, otherwise when the service has answered; the frame loop keeps running meanwhile.
    // An answer that arrives after this service has closed (the menu is gone) is dropped: nothing
    // is paid, the code stays unused and `done` is not called.
    void SendGiftCode(const std::string& giftcode, std::function<void(eReturnCode)> done);

    // Only codes of exactly 8 letters and digits are ever put into an address.
    static bool IsWellFormedCode(const std::string& code);
    // The document from a response body; nullopt (with `error`) when it is not a reward object.
    static std::optional<GiftCodeReward> ParseReward(const std::string& body, std::string* error = nullptr);
    // Every fighter the document names is one of `roster` (the fighter table's names): an answer
    // naming another is refused whole, since what it was meant to give cannot be told.
    static bool NamesKnownFighters(const GiftCodeReward& reward, const std::vector<std::string>& roster,
                                   std::string* error = nullptr);
    static const char* ReturnCodeName(eReturnCode code);

    // Pays what a stopped run left pending (after Load, at every main-menu setup): each reward
    // the progress record does not list yet is paid, each it lists is let go.
    void SettlePending();

    void OnDestroy() override;

private:
    // Stores the code as used together with its reward, and only then pays; a store that cannot
    // be written pays nothing and gives InternalError, so the code can be redeemed later.
    eReturnCode Redeem(const std::string& giftcode, const GiftCodeReward& reward);
    // Pays `reward` into the record; once the record holding it is on disk, the entry leaves the
    // store, and once the store without it is on disk, the record lets go of the id.
    void Settle(const PendingReward& reward);
};
