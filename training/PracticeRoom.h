// The training room: in a training battle it runs the dummy setting, the energy and health help,
// the recording and playback of the dummy, position resets, and the clock (frame step and slow
// motion, where the fight runs only on some frames and each frame it runs is a whole 1/30 s step,
// so what is seen is what is played). Its practice panel changes every option; each change is
// saved. Scripts reach it through RunScript, the command line through the battle request.
#pragma once
#include <memory>
#include <string>

#include "platform/Json.h"
#include "platform/Object.h"
#include "training/DummyDirector.h"
#include "training/PracticeOptions.h"

class BaseCharacter;
class FightReadouts;
class HitboxOverlay;
class PracticePanel;

class PracticeRoom : public sky::Component {
public:
    // Virtual buttons: the panel, one frame step, freeze, reset positions, record the dummy.
    static constexpr const char* kPanelButton = "PRACTICE";
    static constexpr const char* kStepButton = "STEP";
    static constexpr const char* kFreezeButton = "FREEZE";
    static constexpr const char* kResetButton = "RESET";
    static constexpr const char* kRecordButton = "RECORD";

    PracticeOptions options;
    DummyDirector director;
    FightReadouts* readouts = nullptr;
    HitboxOverlay* hitboxes = nullptr;

    PracticeRoom();
    ~PracticeRoom() override;

    // The room of the running battle; nullptr outside the training mode.
    static PracticeRoom* Current();
    // A screen above the fight (the pause view) holds the clock while it is shown.
    static void HoldClock(bool held);

    // Sets one option ("practice", "energy", ... as PracticeOptions::Apply reads them), applies it
    // at once, saves the options and reports it. An error message when the value is not valid.
    std::string SetOption(const std::string& key, const std::string& value);
    void ApplyOptions();
    void ResetPositions();
    void ToggleRecording();
    void ToggleFreeze();
    // Runs the fight for one frame while frozen (freezes first when running).
    void StepFrame();
    bool frozen() const { return frozen_; }
    void OpenPanel();
    void ClosePanel();
    bool panelOpen() const { return panelOpen_; }

    // A script's practice action: an object of options, or "reset", "record", "step", "freeze",
    // "open", "close". An error message when it cannot be done.
    static std::string RunScript(const sky::Json& action);
    // Hash of the fight's state: both fighters' positions, health, energy, state and level.
    static uint64_t FightHash();
    sky::Json ToJson() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    BaseCharacter* Player() const;
    BaseCharacter* Dummy() const;
    void SetMuted(bool muted);
    void OnComboEnd(const std::string& victim);
    void ClockForNextFrame();
    void Emit(const sky::Json& fields);
    void SaveRecording() const;
    void LoadRecording();

    std::unique_ptr<PracticePanel> panel_;
    bool frozen_ = false;
    bool stepNext_ = false;
    bool panelOpen_ = false;
    bool menuWasShown_ = false;
    bool ownsClock_ = false;
    bool wasRecording_ = false;
    int64_t tick_ = 0;
    int preHook_ = -1, postHook_ = -1;
    int lastState_[2] = {-1, -1};
    int fightPart_ = 0; // the room's part of the saved fight (BattleFight::AddPart)
};
