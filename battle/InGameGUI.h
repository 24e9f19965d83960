// The battle overlay: the two fighter panels, the announcements (ready, fight, KO, win, lose),
// the pause button, the on-screen controls with the beam-struggle push button, and the timed
// sequences that run when a fight ends or a survival opponent falls.
#pragma once
#include <functional>
#include <string>

#include "battle/FighterHud.h"
#include "camera/CameraFraming.h"
#include "foundation/SingletonMono.h"
#include "platform/Routine.h"
#include "platform/UI.h"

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
    sky::Text* timerTx = nullptr;     // the seconds left in the round
    sky::Text* cueTx = nullptr;       // a short line on why a press did nothing ("NO TARGET")
    // How long a cue stays up, in frames of the overlay.
    static constexpr int kCueFrames = 30;
    bool startShowDeadOne = false;
    bool paused = false;
    // On-screen controls as the player set them: shown, hidden or automatic; size and opacity.
    void ApplyControlsOptions();

    // Other screen the fight's view keeps the fighters clear of (the training read-outs), added to
    // the HUD's own every frame by the layer that draws it.
    static std::function<void(framing::SafeArea&)>& ExtraScreenUse() {
        static std::function<void(framing::SafeArea&)> hook;
        return hook;
    }

    // What the overlay last announced ("READY", "FIGHT", "KO", "WIN", "LOSE", "NEW_ENEMY", "RESULT").
    std::string lastShown;

    sky::Routine ReadyFX();
    sky::Routine FightFX();
    sky::Routine WinFX();
    sky::Routine LoseFX();
    void ExecuteReadyFX();
    void ExecuteFightFX();
    void ExecuteWinFX();
    void ExecuteLoseFX();

    void OnPause();
    void OnResumeFromPause();
    void OnExitToMenu();
    void HideAll();
    void ShowMenuButton(bool on);
    // True on the frame the pad whose unplugging paused the fight (or another) is plugged in
    // while that pause is still up: the pause screen goes on with the fight then.
    bool padCameBack() const { return padCameBack_; }
    void ActEndFight(bool isPlayerWin);
    void ActShowNewEnemy();
    void SetSurvivalRound(int round, int of);
    // The round clock: whole seconds left, shown while a time limit runs (negative: hidden).
    void SetTimeLeft(int seconds);
    void ShowCue(const std::string& text);

    void Reflect(sky::Fields& f) override;
    void Awake() override;
    void Update() override;

private:
    bool wasFocused_ = true;
    int padsSeen_ = 0;
    bool pausedForPad_ = false, padCameBack_ = false;
    sky::CanvasGroup* controlsGroup_ = nullptr;
    framing::SafeArea safeArea_; // the free screen, worked out every frame
    int controlsMode_ = 0;
    int cueFrames_ = 0;
    float controlsAlpha_ = 0.8f;
    sky::Routine ActPlayerWin();
    sky::Routine ActNPCWin();
    sky::Routine ShowNewEnemy();
    void OpenResultView();
    // Tells the camera which part of the screen the HUD leaves free for the fighters.
    void UpdateCameraSafeArea();
    bool controlsExpected_ = true; // the thumb controls are shown, or will be once the fight starts
    void Announce(const std::string& what);
    sky::Routine OutcomeFX(sky::Node* banner, const char* name);
    void Pop(sky::Node* n, float to);
};
