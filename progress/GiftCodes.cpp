#include "progress/GiftCodes.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "foundation/CurrencyType.h"
#include "foundation/Settings.h"
#include "platform/Device.h"
#include "platform/Events.h"
#include "platform/Http.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "progress/PlayerProgress.h"
#include "progress/SaveStore.h"

using nlohmann::ordered_json;
using eReturnCode = GiftCodes::eReturnCode;

std::string GiftCodes::BaseUrl() {
    return Settings::giftUrl;
}
void GiftCodes::SetBaseUrl(std::string url) {
    Settings::giftUrl = std::move(url);
}
double GiftCodes::sTimeoutSeconds = sky::Http::kDefaultTimeoutSeconds;
size_t GiftCodes::sMaxBytes = sky::Http::kDefaultMaxBytes;

void GiftCodes::RegisterSaveData() {
    SaveStore::I().Register(kSaveName, this, true);
}

ordered_json GiftCodes::GetData() {
    ordered_json j;
    j["UsedGiftCode"] = saveData.UsedGiftCode;
    if (!saveData.Pending.empty()) {
        ordered_json pending = ordered_json::array();
        for (const auto& p : saveData.Pending)
            pending.push_back(p.ToJson());
        j["Pending"] = std::move(pending);
    }
    return j;
}

void GiftCodes::SetData(const std::string& data) {
    saveData = SaveData();
    if (data.empty()) return;
    ordered_json j = sky::CheckJsonBounds(data, "", {sky::JsonBound::kSaveStore})
                         ? ordered_json(ordered_json::value_t::discarded)
                         : ordered_json::parse(data, nullptr, /*allow_exceptions=*/false);
    auto list = j.is_object() ? j.find("UsedGiftCode") : j.end();
    if (j.is_object() && list == j.end()) return;
    bool ok = j.is_object() && list->is_array();
    if (ok)
        for (const auto& code : *list) {
            if (!code.is_string()) {
                ok = false;
                break;
            }
            saveData.UsedGiftCode.push_back(code.get<std::string>());
        }
    if (!ok) {
        saveData = SaveData();
        sky::Log::Errorf("gift codes: the stored record is unreadable; starting with no used codes");
        return;
    }
    if (auto pending = j.find("Pending"); pending != j.end()) {
        bool readable = pending->is_array();
        if (readable)
            for (const auto& entry : *pending) {
                auto reward = PendingReward::FromJson(entry);
                if (!reward) {
                    readable = false;
                    continue;
                }
                saveData.Pending.push_back(std::move(*reward));
            }
        if (!readable)
            sky::Log::Error("gift codes: a stored reward still to be paid is unreadable and left out");
    }
}

std::string GiftCodes::GetShortUDID() const {
    return sky::Device::UniqueIdentifier().substr(0, 6);
}

const char* GiftCodes::ReturnCodeName(eReturnCode code) {
    switch (code) {
    case eReturnCode::None:
        return "None";
    case eReturnCode::Invalid_GiftCode:
        return "Invalid_GiftCode";
    case eReturnCode::NoInternetConnection:
        return "NoInternetConnection";
    case eReturnCode::InternalError:
        return "InternalError";
    case eReturnCode::UsedGiftCode:
        return "UsedGiftCode";
    case eReturnCode::WrongUDID:
        return "WrongUDID";
    case eReturnCode::NUM:
        break;
    }
    return "NUM";
}

void GiftCodes::SendGiftCode(const std::string& giftcode, std::function<void(eReturnCode)> done) {
    // The code itself stays out of the event stream: it is as good as a voucher.
    auto finish = [done](const std::string& /*code*/, eReturnCode rc) {
        sky::Events::Emit("gift_code", {{"result", ReturnCodeName(rc)}});
        if (done) done(rc);
    };
    if (!sky::Http::IsReachable()) return finish(giftcode, eReturnCode::NoInternetConnection);
    if (!IsWellFormedCode(giftcode)) return finish(giftcode, eReturnCode::Invalid_GiftCode);
    const auto& used = saveData.UsedGiftCode;
    if (std::find(used.begin(), used.end(), giftcode) != used.end())
        return finish(giftcode, eReturnCode::UsedGiftCode);
    const std::string baseUrl = BaseUrl();
    if (baseUrl.empty()) {
        sky::Log::Error(
            "gift codes: no code service address is configured (--gift-url or SKYCLASH_GIFT_URL)");
        return finish(giftcode, eReturnCode::InternalError);
    }

    sky::Ref<GiftCodes> self(this);
    sky::Http::Get(
        baseUrl + giftcode, sTimeoutSeconds, sMaxBytes,
        [self, giftcode, finish](const sky::HttpResponse& res) {
            GiftCodes* me = self.get();
            if (!me) {
                // The menu is gone: nobody is there to tell, and nothing was paid.
                sky::Log::Warning(
                    "gift codes: the answer came after the menu was closed; the code stays unused");
                return;
            }
            if (res.networkError) {
                sky::Log::Warningf("gift codes: request failed: {}", res.error);
                return finish(giftcode, eReturnCode::InternalError);
            }
            // A server failure is not the player's mistake: report it as such so they
            // try again later instead of thinking the code is wrong.
            if (res.status >= 500) return finish(giftcode, eReturnCode::InternalError);
            if (res.status < 200 || res.status >= 300) return finish(giftcode, eReturnCode::Invalid_GiftCode);
            std::string why;
            auto reward = ParseReward(res.body, &why);
            if (reward) {
                std::vector<std::string> roster;
                for (const auto& f : PlayerProgress::fighterTable())
                    roster.push_back(f.name);
                if (!NamesKnownFighters(*reward, roster, &why)) reward.reset();
            }
            if (!reward) {
                sky::Log::Warningf("gift codes: no usable document for the code: {}", why);
                return finish(giftcode, eReturnCode::Invalid_GiftCode);
            }
            finish(giftcode, me->Redeem(giftcode, *reward));
        });
}

eReturnCode GiftCodes::Redeem(const std::string& giftcode, const GiftCodeReward& reward) {
    // Asked twice while the first answer was on its way: only one of them pays.
    const auto& used = saveData.UsedGiftCode;
    if (std::find(used.begin(), used.end(), giftcode) != used.end()) return eReturnCode::UsedGiftCode;
    if (!reward.UDID.empty() && reward.UDID != GetShortUDID()) return eReturnCode::WrongUDID;
    // The code and its reward are on disk together before anything is paid (this waits for the
    // write). A relaunch after a failed write finds the code unused and the player unpaid; after
    // a stop at any later moment it finds the reward beside the code and pays it if the progress
    // record does not list it yet. Either way the reward is paid once.
    PendingReward pending{PendingReward::NewId(), reward.Diamond, reward.Fighter};
    saveData.UsedGiftCode.push_back(giftcode);
    saveData.Pending.push_back(pending);
    if (!SaveStore::I().SaveAndWait(true, true)) {
        saveData.UsedGiftCode.pop_back();
        saveData.Pending.pop_back();
        sky::Log::Error("gift codes: the used code could not be stored; nothing was paid, try again later");
        return eReturnCode::InternalError;
    }
    Settle(pending);
    return eReturnCode::None;
}

void GiftCodes::Settle(const PendingReward& reward) {
    sky::Ref<GiftCodes> self(this);
    std::string id = reward.id;
    PlayerProgress::I()->ApplyReward(reward, [self, id] {
        GiftCodes* me = self.get();
        if (!me) return; // the next menu setup lets it go
        auto& pending = me->saveData.Pending;
        std::erase_if(pending, [&](const PendingReward& p) { return p.id == id; });
        if (SaveStore::I().SaveAndWait(true, true) && PlayerProgress::IsInstanceValid())
            PlayerProgress::I()->ForgetApplied(id);
    });
}

void GiftCodes::SettlePending() {
    PlayerProgress* data = PlayerProgress::I();
    // Ids the record lists whose entry has left the store: nothing of them is left to pay. Only
    // when the store was read, or an entry still on its disk could be paid twice.
    if (!sky::Device::IdentifierUnreadable()) {
        std::vector<std::string> done;
        for (const auto& id : data->saveData.appliedRewards)
            if (std::none_of(saveData.Pending.begin(), saveData.Pending.end(),
                             [&](const PendingReward& p) { return p.id == id; }))
                done.push_back(id);
        for (const auto& id : done)
            data->ForgetApplied(id);
    }
    auto pending = saveData.Pending;
    for (const auto& reward : pending) {
        if (!data->HasApplied(reward.id))
            sky::Log::Infof("gift codes: paying a redeemed code's reward that an earlier run did not store");
        Settle(reward);
    }
}

void GiftCodes::OnDestroy() {
    SaveStore::I().Unregister(this);
}
