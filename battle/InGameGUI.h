// The battle overlay: the two fighter panels, the announcements (ready, fight, KO, win, lose),
// the pause button, the on-screen controls with the beam-struggle push button. It follows the
// match's clock (the start sequence, the end of a fight, a survival exchange) and never writes it.
#pragma once
#include <functional>
#include <string>

#include "battle/ControlsPlacement.h"
#include "battle/FighterHud.h"
#include "camera/CameraFraming.h"
#include "foundation/SingletonMono.h"
#include "platform/UI.h"

class InGameManager;

class InGameGUI : public SingletonMono<InGameGUI> {
public:
    // Scale tweens of the announcements take this long.
    static constexpr float kPopTime = 0.2f;

    FighterHud* p1Hud = nullptr;
    FighterHud* p2Hud = nullptr;
    sky::Node* readyImg = nullptr;
    sky::Node* fightImg = nullptr;
    sky::Node* koImg = nullptr;
    sky::Node* winImg = nullptr;
    sky::Node* loseImg = nullptr;
    sky::Node* menuBtn = nullptr;
    sky::Node* pushBtn = nullptr;     // shown while the player is in a beam struggle
    sky::Node* controls = nullptr;    // stick and buttons; hidden once the fight is decided
    sky::Node* pausePanel = nullptr;  // the overlay's own pause screen, when no pause view exists
    sky::Node* newEnemyImg = nullptr; // "NEW CHALLENGER" banner of a survival exchange
    sky::Text* survivalTx = nullptr;  // "ROUND 2/5" in survival
    int survivalRound = 0;            // the round it shows; 0 outside survival
    sky::Text* timerTx = nullptr;     // the seconds left in the round
    sky::Text* cueTx = nullptr;       // a short line on why a press did nothing ("NO TARGET")
    // How long a cue stays up, in frames of the overlay.
    static constexpr int kCueFrames = 30;
    bool paused = false;
    // On-screen controls as the player set them: shown, hidden or automatic; size, opacity and
    // each one's place and size.
    void ApplyControlsOptions();

    // Other screen the fight's view keeps the fighters clear of (the training read-outs), added to
    // the HUD's own every frame by the layer that draws it.
    static std::function<void(framing::SafeArea&)>& ExtraScreenUse() {
        static std::function<void(framing::SafeArea&)> hook;
        return hook;
    }

    // What the overlay last announced ("READY", "FIGHT", "KO", "WIN", "LOSE", "NEW_ENEMY", "RESULT").
    std::string lastShown;

    // Shows what the match's clock calls for this frame (called after the match step).
    void FollowMatch(const InGameManager& m);

    void OnPause();
    void OnResumeFromPause();
    void OnExitToMenu();
    void HideAll();
    void ShowMenuButton(bool on);
    // True on the frame the pad whose unplugging paused the fight (or another) is plugged in
    // while that pause is still up: the pause screen goes on with the fight then.
    bool padCameBack() const { return padCameBack_; }
    void SetSurvivalRound(int round, int of);
    // The round clock: whole seconds left, shown while a time limit runs (negative: hidden).
    void SetTimeLeft(int seconds);
    void ShowCue(const std::string& text);

    void Reflect(sky::Fields& f) override;
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    bool wasFocused_ = true;
    int padsSeen_ = 0;
    bool pausedForPad_ = false, padCameBack_ = false;
    sky::CanvasGroup* controlsGroup_ = nullptr;
    ControlsPlacement placement_;
    framing::SafeArea safeArea_; // the free screen, worked out every frame
    int controlsMode_ = 0;
    int cueFrames_ = 0;
    float controlsAlpha_ = 0.8f;
    // An announcement played at most once for the fight frame it is due at.
    struct Cue {
        int64_t played = -1;
        bool out = false; // its closing step has run
        bool Enter(int64_t at);
    };
    Cue ready_, fight_, menu_, end_, outcome_, result_, exchange_, newEnemy_;
    // FollowMatch's three parts: the start sequence, the end of the fight, a survival exchange.
    void FollowStart(const InGameManager& m, int64_t now);
    void FollowEnd(const InGameManager& m, int64_t now);
    void FollowExchange(const InGameManager& m, int64_t now);
    void OpenResultView();
    // Tells the camera which part of the screen the HUD leaves free for the fighters.
    void UpdateCameraSafeArea();
    bool controlsExpected_ = true; // the thumb controls are shown, or will be once the fight starts
    void Announce(const std::string& what);
    void Pop(sky::Node* n, float to);
};
