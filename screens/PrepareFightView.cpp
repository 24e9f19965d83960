/*
 * Stages the face-off for the fight held in MatchSetup and hands over to the battle. Setup fills
 * both sides and the labels, WalkedIn starts the Effect routine, and that routine slides the
 * halves in and ends in EnterBattle. Update and OnBackKey can cut it short: they stop the routine
 * and call EnterBattle themselves. The three paths share entering_, which lets one entry through
 * per visit, and shown_, which holds the skip back; WalkedIn resets both.
 */
#include "screens/PrepareFightView.h"

#include "battle/MatchSetup.h"
#include "boot/GlobalGUI.h"
#include "foundation/ConfigBattleMap.h"
#include "foundation/ConfigFighter.h"
#include "foundation/ConfigTables.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Input.h"
#include "platform/Tween.h"
#include "screens/BackdropSwitch.h"
#include "screens/ScreenFlow.h"
#include "screens/ScreenReader.h"
#include "screens/ViewManager.h"

using namespace ScreenFlow;

namespace {
// Without a table or a record for the index, both parts keep what they showed before. Either part
// may be null.
void ShowRecord(int index, sky::SkeletonAnimation* anim, FighterPortrait* portrait) {
    auto& t = ConfigTables::configFighter;
    const ConfigFighterRecord* rec = t ? t->At(index) : nullptr;
    if (!rec) return;
    if (anim) {
        anim->SetSkin(rec->skin_name);
        anim->SetSlotsToSetupPose();
    }
    if (portrait) portrait->Show(rec->image, rec->DisplayName());
}
const char* ModeName(GameMode m) {
    switch (m) {
    case GameMode::ARCADE:
        return "ARCADE";
    case GameMode::VERSUS:
        return "VERSUS";
    case GameMode::SURVIVAL:
        return "SURVIVAL";
    case GameMode::TRAINING:
        return "TRAINING";
    }
    return "";
}
} // namespace

void PrepareFightView::Setup(ViewParamsPtr) {
    MatchSetup* gm = MatchSetup::I();
    ShowRecord(gm->player, p1Image, p1Portrait);
    ShowRecord(gm->npc, p2Image, p2Portrait);
    // The instance is reused: every visit slides in from the designed start again.
    if (!startKnown_) {
        // Read once, before the first slide moves the halves. On a later visit the rects stand
        // where the last slide left them, at 250 and -250 if it ran out, so reading them again
        // would lose the start.
        startKnown_ = true;
        if (p1Rect) p1StartX_ = p1Rect->anchoredPosition.x;
        if (p2Rect) p2StartX_ = p2Rect->anchoredPosition.x;
    }
    if (p1Rect) p1Rect->anchoredPosition.x = p1StartX_;
    if (p2Rect) p2Rect->anchoredPosition.x = p2StartX_;
    auto& maps = ConfigTables::configBattleMap;
    const ConfigBattleMapRecord* stage = maps ? maps->At(gm->map) : nullptr;
    // An index without a stage record empties the label, so the last visit's stage name does not
    // linger.
    SetText(LBL_STAGE, stage ? "STAGE: " + stage->name : std::string());
    SetText(LBL_MODE, ModeName(gm->gameMode));
}

bool PrepareFightView::PreWalkIn() {
    BackdropSwitch::Show(UI2D::ARCADE);
    return true;
}

void PrepareFightView::Update() {
    if (entering_ || !IsRoutineRunning("Effect")) return;
    // Unscaled time, so a changed time scale neither stretches nor shortens the wait before a
    // skip.
    shown_ += sky::Time().unscaledDeltaTime;
    // A press in this first second is dropped, not kept for later: the input is read below this
    // line.
    if (shown_ < kSkippableAfter) return;
    bool pressed = sky::Input::GetScreenTap();
    for (const char* b : {"UI_OK", "UI_BACK", "ATK", "KI", "TELEPORT", "BLOCK", "CHARGE", "SCREEN_TAP"})
        pressed = pressed || sky::Input::GetButtonDown(b);
    if (!pressed) return;
    StopRoutine("Effect");
    EnterBattle();
}

bool PrepareFightView::OnBackKey() {
    // There is nothing to go back to from here: back skips like any press once that is allowed.
    if (!entering_ && shown_ >= kSkippableAfter && IsRoutineRunning("Effect")) {
        StopRoutine("Effect");
        EnterBattle();
    }
    return true;
}

void PrepareFightView::WalkedIn() {
    // Reset before the routine starts: entering_ is still true from the last visit, and
    // EnterBattle would return at once.
    entering_ = false;
    shown_ = 0;
    StartMusic(MusicIndex::PREPARE);
    FadeOut(); // a screen that came through the fade cover lifts it
    StartRoutine("Effect", Effect());
}

void PrepareFightView::WalkedOut() {
    StopMusic();
}

// The slides are not awaited. The first half moves from 0 to 1 s, the second from 0.5 to 1.5 s,
// and the battle is entered at 0.5 + 3 = 3.5 s. A skip at 1 s can thus come while the second half
// is still moving.
sky::Routine PrepareFightView::Effect() {
    if (p1Rect)
        sky::Tweens::AnchorPos(p1Rect, {250, p1Rect->anchoredPosition.y}, 1).SetEase(sky::Ease::OutSine);
    co_await sky::WaitForSeconds(0.5f);
    if (p2Rect)
        sky::Tweens::AnchorPos(p2Rect, {-250, p2Rect->anchoredPosition.y}, 1).SetEase(sky::Ease::OutSine);
    co_await sky::WaitForSeconds(3);
    EnterBattle();
}

void PrepareFightView::EnterBattle() {
    if (entering_) return;
    entering_ = true;
    // Captures nothing of this screen, so it can run late. With a battle loader it is handed over;
    // without one the switch happens here.
    Action toEmpty = [] { ViewManager::SwitchView(ViewIndex::EmptyView); };
    GlobalGUI* gui = GlobalGUI::I();
    if (gui->loadBattle)
        gui->loadBattle->EnterBattle(toEmpty);
    else
        toEmpty();
}

void PrepareFightView::Reflect(sky::Fields& f) {
    View::Reflect(f);
    f("p1Image", p1Image);
    f("p2Image", p2Image);
    f("p1Rect", p1Rect);
    f("p2Rect", p2Rect);
    f("p1Portrait", p1Portrait);
    f("p2Portrait", p2Portrait);
    f("LBL_STAGE", LBL_STAGE);
    f("LBL_MODE", LBL_MODE);
}

std::string PrepareFightView::SpokenSummary() const {
    return ScreenReader::Join({{"", LBL_MODE}, {"", LBL_STAGE}});
}

SKY_REGISTER_COMPONENT(PrepareFightView);
