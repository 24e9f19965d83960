/*
 * Plays adverts one at a time, with all of its state in a single static AdsState. A show call
 * checks readiness, then Present marks the advert as showing, emits an event and hands the
 * presenter a finish callback. That callback clears the mark, emits the result and informs the
 * caller. Nothing is ready until Initialize has been called. Consent is read from the preferences
 * on first use and written back when recorded, and AdsScriptControl drives the same public calls
 * from JSON.
 */
#include "platform/Ads.h"

#include <nlohmann/json.hpp>

#include <optional>

#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Events.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace sky {
namespace {

struct AdsState {
    // Tells whether the preferences have been read, which differs from consentRecorded: a player
    // who was never asked has loaded true and consentRecorded false.
    bool loaded = false;
    bool consentRecorded = false;
    bool consentAccepted = false;
    bool initialized = false;
    bool available = true;
    bool showing = false;
    // Empty means no script has chosen an outcome. HasScriptedRewarded needs that distinction,
    // although rewardedBehaviour reports Complete in both cases.
    std::optional<Ads::RewardedBehaviour> rewarded;
    Ads::InterstitialBehaviour interstitial = Ads::InterstitialBehaviour::Show;
    Ads::Presenter presenter;
};

AdsState& S() {
    static AdsState s;
    return s;
}

// Consent lives in the preference store, so it follows the player's home like the progress.
constexpr const char* kConsentKey = "AdsConsent"; // 1 accepted, 0 declined, absent = not asked

void LoadConsent() {
    AdsState& s = S();
    if (s.loaded) return;
    // Set before the key is looked up, so an absent key also counts as read and is not searched
    // for again.
    s.loaded = true;
    if (!Prefs::HasKey(kConsentKey)) return;
    s.consentRecorded = true;
    // A stored 0 gives recorded but not accepted; any value other than 1 counts as declined.
    s.consentAccepted = Prefs::GetInt(kConsentKey, 0) == 1;
}

void SaveConsent() {
    Prefs::SetInt(kConsentKey, S().consentAccepted ? 1 : 0);
    Prefs::Save();
}

const char* KindName(Ads::Kind k) {
    return k == Ads::Kind::Rewarded ? "rewarded" : "interstitial";
}

} // namespace

bool Ads::ConsentRecorded() {
    LoadConsent();
    return S().consentRecorded;
}
bool Ads::ConsentAccepted() {
    LoadConsent();
    return S().consentAccepted;
}
void Ads::RecordConsent(bool accept) {
    // Marks the stored value as read first, so no later lazy read can replace the decision made
    // here.
    LoadConsent();
    S().consentRecorded = true;
    S().consentAccepted = accept;
    SaveConsent();
    Events::Emit("ad", {{"kind", "consent"}, {"accepted", accept}});
}
void Ads::Initialize() {
    S().initialized = true;
}
bool Ads::IsInitialized() {
    return S().initialized;
}
void Ads::SetAvailable(bool available) {
    S().available = available;
}
bool Ads::Available() {
    return S().available;
}
bool Ads::IsShowing() {
    return S().showing;
}

bool Ads::IsRewardedVideoReady() {
    const AdsState& s = S();
    // An empty optional compares unequal to Unavailable, so an unscripted video can be ready. An
    // advert of either kind that is showing blocks both kinds.
    return s.initialized && s.available && !s.showing && s.rewarded != RewardedBehaviour::Unavailable;
}

bool Ads::IsInterstitialReady() {
    const AdsState& s = S();
    return s.initialized && s.available && !s.showing && s.interstitial != InterstitialBehaviour::Unavailable;
}

// Callers check readiness first; nothing is checked again here.
static void Present(Ads::Kind kind, std::function<void(bool)> done) {
    AdsState& s = S();
    s.showing = true;
    Events::Emit("ad", {{"kind", KindName(kind)}, {"result", "shown"}});
    // Shared through a pointer because copying a std::function copies its captures: every copy of
    // finish must see the same flag for the callback to run only once.
    auto finished = std::make_shared<bool>(false);
    Ads::Finish finish = [kind, done = std::move(done), finished](bool completed) {
        if (*finished) return; // a presenter calls back once; a second call is ignored
        *finished = true;
        // Cleared before the caller's callback runs, so that callback may start another advert at
        // once.
        S().showing = false;
        Events::Emit("ad", {{"kind", KindName(kind)}, {"result", completed ? "completed" : "closed"}});
        if (done) done(completed);
    };
    // A presenter may keep finish and call it later. Without one, finish runs right here, so the
    // caller's callback has run before the show call returns. An interstitial then counts as
    // completed, while a rewarded video scripted as Skip reports false and is logged as closed.
    if (s.presenter) {
        s.presenter(kind, finish);
    } else {
        finish(kind == Ads::Kind::Interstitial ||
               Ads::rewardedBehaviour() == Ads::RewardedBehaviour::Complete);
    }
}

void Ads::ShowRewardedVideo(std::function<void(bool completed)> onClosed) {
    if (!IsRewardedVideoReady()) {
        // The refusal is visible only as this event; an interstitial that cannot play is dropped
        // without one.
        Events::Emit("ad", {{"kind", "rewarded"}, {"result", "unavailable"}});
        return;
    }
    Present(Kind::Rewarded, std::move(onClosed));
}

void Ads::ShowInterstitial(std::function<void()> onClosed) {
    if (!IsInterstitialReady()) return;
    Present(Kind::Interstitial, [onClosed = std::move(onClosed)](bool) {
        if (onClosed) onClosed();
    });
}

void Ads::SetPresenter(Presenter presenter) {
    S().presenter = std::move(presenter);
}
bool Ads::HasScriptedRewarded() {
    return S().rewarded.has_value();
}
bool Ads::Unattended() {
    Engine* e = Engine::Current();
    // Each link is tested in turn, so a missing engine or backend counts as nobody watching.
    bool watched = e && e->backend() && e->backend()->adverts().attended();
    return !watched || HasScriptedRewarded();
}
Ads::RewardedBehaviour Ads::rewardedBehaviour() {
    return S().rewarded.value_or(RewardedBehaviour::Complete);
}
Ads::InterstitialBehaviour Ads::interstitialBehaviour() {
    return S().interstitial;
}
void Ads::SetRewardedBehaviour(RewardedBehaviour b) {
    S().rewarded = b;
}
void Ads::SetInterstitialBehaviour(InterstitialBehaviour b) {
    S().interstitial = b;
}

void Ads::Reset() {
    // Also drops the presenter and the consent held in memory. The stored preference stays, and
    // because loaded is false again, the next consent query reads it back.
    S() = AdsState{};
}

} // namespace sky

using sky::Ads;
namespace Log = sky::Log;

// The three keys are independent and may come together in one action; an error in one does not
// stop the others.
void AdsScriptControl(const nlohmann::json& action) {
    if (!action.is_object()) {
        Log::Error("[Ads] script action must be an object");
        return;
    }
    if (auto it = action.find("rewarded"); it != action.end()) {
        // A value that is not a string ends in the same error as an unknown word.
        std::string v = it->is_string() ? it->get<std::string>() : "";
        if (v == "complete")
            Ads::SetRewardedBehaviour(Ads::RewardedBehaviour::Complete);
        else if (v == "skip")
            Ads::SetRewardedBehaviour(Ads::RewardedBehaviour::Skip);
        else if (v == "unavailable")
            Ads::SetRewardedBehaviour(Ads::RewardedBehaviour::Unavailable);
        else
            Log::Error("[Ads] unknown rewarded behaviour " + it->dump());
    }
    if (auto it = action.find("interstitial"); it != action.end()) {
        std::string v = it->is_string() ? it->get<std::string>() : "";
        if (v == "show")
            Ads::SetInterstitialBehaviour(Ads::InterstitialBehaviour::Show);
        else if (v == "unavailable")
            Ads::SetInterstitialBehaviour(Ads::InterstitialBehaviour::Unavailable);
        else
            Log::Error("[Ads] unknown interstitial behaviour " + it->dump());
    }
    if (auto it = action.find("consent"); it != action.end()) {
        if (it->is_boolean()) {
            Ads::RecordConsent(it->get<bool>());
            // Runs for a refusal too, because a declined consent is still a decision.
            Ads::Initialize();
        } else {
            Log::Error("[Ads] consent must be true or false");
        }
    }
}
