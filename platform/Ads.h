// The advertising service: our own small layer, since a desktop has no advert network. It keeps
// the player's consent, says whether a rewarded video or an interstitial can play, and plays
// them through a presenter the game registers (a full-screen sponsor card). Scripts and tests
// choose what the next adverts do: complete, be skipped, or be unavailable.
#pragma once
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>

namespace sky {

class Ads {
public:
    enum class Kind { Rewarded, Interstitial };
    enum class RewardedBehaviour { Complete, Skip, Unavailable };
    enum class InterstitialBehaviour { Show, Unavailable };

    // Consent: recorded once the player accepted or declined; kept in the preference store.
    static bool ConsentRecorded();
    static bool ConsentAccepted();
    static void RecordConsent(bool accept);
    // Done once after the consent decision; adverts are served only afterwards.
    static void Initialize();
    static bool IsInitialized();

    // The game's switch for adverts (a setting); off means nothing is ever ready.
    static void SetAvailable(bool available);
    static bool Available();

    static bool IsRewardedVideoReady();
    // Calls onClosed once, on the main thread, when the video closes; completed is true only when
    // it was watched to the end. When no video can play, returns without calling back.
    static void ShowRewardedVideo(std::function<void(bool completed)> onClosed);
    static bool IsInterstitialReady();
    // Shows an interstitial when one can play, else does nothing.
    static void ShowInterstitial(std::function<void()> onClosed = nullptr);
    static bool IsShowing();

    // The presenter draws the advert and calls `finish` once with whether it ran to its end.
    // Without one, adverts finish at once with the scripted outcome.
    using Finish = std::function<void(bool completed)>;
    using Presenter = std::function<void(Kind kind, Finish finish)>;
    static void SetPresenter(Presenter presenter);

    // What an unattended card does when its countdown ends (headless runs, or a script asked):
    // Complete closes it as watched, Skip closes it early. Unset in a window: the player decides.
    static bool HasScriptedRewarded();
    // True when the card plays itself out: nobody watches it (no engine, or the backend presents
    // adverts to no one), or a script decided the rewarded outcome.
    static bool Unattended();
    static RewardedBehaviour rewardedBehaviour();
    static InterstitialBehaviour interstitialBehaviour();
    static void SetRewardedBehaviour(RewardedBehaviour b);
    static void SetInterstitialBehaviour(InterstitialBehaviour b);

    // Back to a fresh service (tests).
    static void Reset();
};

} // namespace sky

// The script's "ads" action: {"rewarded": "complete"|"skip"|"unavailable",
// "interstitial": "show"|"unavailable", "consent": true|false}. Unknown values are logged and ignored.
void AdsScriptControl(const nlohmann::json& action);
