/*
 * Runs the home screen: Setup draws it, WalkedIn starts the music and a first-run offer, and the
 * button handlers fade to another view or open a dialog. The two timed badges work alike: a Check
 * method either shows the badge or starts a one-second countdown routine that shows it when the
 * time is up. Balances are read from PlayerProgress when drawn, so a change there reaches the
 * labels through a redraw such as Refresh or OnBalanceChanged. dailyTaskPanelOpen links the
 * missions button with the back key.
 */
#include "screens/MenuView.h"

#include <fmt/format.h>

#include "adverts/AdsManager.h"
#include "battle/MatchSetup.h"
#include "foundation/ConfigFighter.h"
#include "foundation/ConfigTables.h"
#include "foundation/GameConfig.h"
#include "platform/Ads.h"
#include "platform/Assets.h"
#include "platform/Display.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Input.h"
#include "progress/DailyMissionRules.h"
#include "progress/DateTimeHelper.h"
#include "progress/MenuSetup.h"
#include "progress/NoelGift.h"
#include "progress/PlayerProgress.h"
#include "screens/BackdropSwitch.h"
#include "screens/DialogManager.h"
#include "screens/RatingDialog.h"
#include "screens/ScreenFlow.h"
#include "screens/ScreenReader.h"
#include "screens/ViewManager.h"
#include "training/GuidedFight.h"

using namespace ScreenFlow;

// Draws the menu from saved state and starts the countdowns. The message hook captures nothing
// from this view, so it does not depend on the menu staying alive. The panel flag is reset so that
// the next press of the missions button opens the panel.
void MenuView::Setup(ViewParamsPtr) {
    // Progress messages (an advert unlocking a fighter) reach the player through the dialog.
    PlayerProgress::I()->showMessage = [](const std::string& msg) { DialogManager::ShowMessage(msg); };
    PlayerProgress::I()->ShowPendingNotice();

    SetActive(NOEL_GIFT ? NOEL_GIFT->node() : nullptr, MenuSetup::Run());
    CheckCasino();
    // The login button shows the live state from the first frame: the countdown to midnight, or
    // "CAN CLAIM" with its badge (the countdown turns to it as soon as a new day begins).
    CheckDailyLogin();
    bool missionReady = OBJ_DAILY_TASK_PANEL && OBJ_DAILY_TASK_PANEL->CheckDailyTask();
    SetActive(OBJ_DAILY_TASK_NOTE, missionReady);
    dailyTaskPanelOpen = false;
    ShowFighter();
    Refresh();
}

// Falls back to the table's first record when the saved choice has none. With no table, or no
// record at all, the puppet and the name stay as they are.
void MenuView::ShowFighter() {
    if (!menuFighter) return;
    auto& table = ConfigTables::configFighter;
    int chosen = PlayerProgress::I()->saveData.lastHeroChoose;
    const ConfigFighterRecord* rec = table ? table->At(chosen) : nullptr;
    if (!rec && table) rec = table->At(0);
    if (!rec) return;
    ShowPuppet(menuFighter, *rec);
    SetText(LBL_FIGHTER_NAME, rec->DisplayName());
}

// Also the redraw after a gift claim: NoelGiftDialog calls ViewManager::RefreshView once the
// fighter is unlocked, and the gift button goes when IsClaimedGift is true.
void MenuView::Refresh() {
    SetActive(NOEL_GIFT ? NOEL_GIFT->node() : nullptr, !NoelGift::I().IsClaimedGift());
    ShowBalances();
}

void MenuView::ShowBalances() {
    SetText(LBL_VESKE, std::to_string(PlayerProgress::I()->vesk()));
    SetText(LBL_DIAMOND, std::to_string(PlayerProgress::I()->diamond()));
}

bool MenuView::PreWalkIn() {
    BackdropSwitch::Show(UI2D::MENU);
    return true;
}

void MenuView::WalkedIn() {
    StartMusic(MusicIndex::MAIN);
    FadeOut();
    // Offered once a run: a player who quits it is not sent back into it from every menu visit.
    static bool guideOffered = false;
    // The flag is set before the routine starts, and the early return keeps the rating dialog out
    // of a visit that leads into the guided fight.
    if (!guideOffered && !GuidedFight::Done()) {
        guideOffered = true;
        StartRoutine("GuidedFirstStart", GuidedFirstStart());
        return;
    }
    RatingDialog::ShowPending();
}

// Both conditions are tested together, so a dialog opened while the consent answer is still
// pending delays the fight too.
sky::Routine MenuView::GuidedFirstStart() {
    co_await sky::WaitUntil([] { return sky::Ads::ConsentRecorded() && !DialogManager::CurrentDialog(); });
    Sound(MenuSoundIndex::CLICK);
    FadeThen([] { MatchSetup::I()->StartGuidedFight(); });
}

void MenuView::WalkedOut() {
    StopMusic();
    StopRoutine("DailyLoginCountdown");
}

bool MenuView::OnBackKey() {
    // Back closes the missions panel when it is open, else offers to quit (the framework sends
    // the key here only while the menu is on screen with no dialog over it).
    if (dailyTaskPanelOpen) {
        // OnDailyMission toggles, so with the panel open this call closes it and plays the back
        // sound.
        OnDailyMission();
        return true;
    }
    DialogManager::Show(DialogIndex::ExitGameDialog);
    return true;
}

// The switch is handed to FadeThen rather than made here; the lambda captures nothing, so it does
// not need this view alive when it runs. The five handlers below do the same.
void MenuView::OnStartGame() {
    Sound(MenuSoundIndex::CLICK);
    FadeThen([] { ViewManager::SwitchView(ViewIndex::SelectModeView); });
}
void MenuView::OnShop() {
    Sound(MenuSoundIndex::CLICK);
    FadeThen([] { ViewManager::SwitchView(ViewIndex::ShopView); });
}
void MenuView::OnHowToPlay() {
    Sound(MenuSoundIndex::CLICK);
    FadeThen([] { ViewManager::SwitchView(ViewIndex::TutorialView); });
}
void MenuView::OnSetting() {
    Sound(MenuSoundIndex::CLICK);
    FadeThen([] { ViewManager::SwitchView(ViewIndex::SettingView); });
}
void MenuView::OnOnline() {
    Sound(MenuSoundIndex::CLICK);
    FadeThen([] { ViewManager::SwitchView(ViewIndex::OnlineView); });
}
void MenuView::OnCasino() {
    Sound(MenuSoundIndex::CLICK);
    FadeThen([] { ViewManager::SwitchView(ViewIndex::CasinoView); });
}

// One button opens and closes. The flag flips even when no panel is wired, and the badge is
// cleared either way.
void MenuView::OnDailyMission() {
    bool wasOpen = dailyTaskPanelOpen;
    dailyTaskPanelOpen = !dailyTaskPanelOpen;
    if (!wasOpen) {
        Sound(MenuSoundIndex::CLICK);
        if (OBJ_DAILY_TASK_PANEL) OBJ_DAILY_TASK_PANEL->Open();
    } else {
        Sound(MenuSoundIndex::BACK);
        if (OBJ_DAILY_TASK_PANEL) OBJ_DAILY_TASK_PANEL->Close();
    }
    SetActive(OBJ_DAILY_TASK_NOTE, false);
}

// Pays only when the reward is due, so a press during the countdown merely restarts it.
// CheckDailyLogin and ShowBalances come after the claim because they must read the state it leaves
// behind.
void MenuView::OnDailyLoginReward() {
    Sound(MenuSoundIndex::CLICK);
    PlayerProgress& dm = *PlayerProgress::I();
    if (DailyMissionRules::IsLoginRewardDue(dm)) {
        DailyMissionRules::ClaimLoginReward(dm);
        DialogManager::Show(DialogIndex::DailyLoginDialog);
    }
    CheckDailyLogin();
    ShowBalances();
}

void MenuView::CheckDailyLogin() {
    if (!DailyMissionRules::IsLoginRewardDue(*PlayerProgress::I())) {
        StopRoutine("DailyLoginCountdown"); // one countdown however often the button is pressed
        StartRoutine("DailyLoginCountdown", DailyLoginCountdown());
    } else {
        SetActive(OBJ_DAILY_LOGIN_NOTE, true);
        SetText(LBL_DAILY_LOGIN_TIME, "CAN CLAIM");
    }
}

// CheckDailyLogin starts this only when nothing is due, so the first pass needs no test. Later
// tests follow each one-second wait, which brings the badge up about a second after the reward
// falls due at the latest.
sky::Routine MenuView::DailyLoginCountdown() {
    SetActive(OBJ_DAILY_LOGIN_NOTE, false);
    for (;;) {
        SetText(LBL_DAILY_LOGIN_TIME, TimeToString(TimeEndOfDay()));
        co_await sky::WaitForSeconds(1);
        if (DailyMissionRules::IsLoginRewardDue(*PlayerProgress::I())) break;
    }
    co_await sky::NextFrame{};
    SetActive(OBJ_DAILY_LOGIN_NOTE, true);
    SetText(LBL_DAILY_LOGIN_TIME, "CAN CLAIM");
}

double MenuView::SecondsSinceFreeSpin() {
    return DateTimeHelper::GetTimeNow().SecondsSince(PlayerProgress::I()->saveData.lastFreeCasino.ToLocal());
}

// A spin is free from the moment the elapsed time equals the cooldown. Otherwise an earlier
// countdown is stopped before a new one starts, so two loops never write the same label.
void MenuView::CheckCasino() {
    if (SecondsSinceFreeSpin() >= GameConfig::CASINO_TIME_COOLDOWN) {
        SetActive(OBJ_CASINO_NOTE, true);
        SetText(LBL_CASINO_TIME, "FREE SPIN");
    } else {
        StopRoutine("CasinoCountdown");
        StartRoutine("CasinoCountdown", CasinoCountdown());
    }
}

// The remaining time is taken before the wait and tested after it: 0.4 seconds left shows 00:00:00
// and goes round again, then about -0.6 is shown as zero and ends the loop.
sky::Routine MenuView::CasinoCountdown() {
    SetActive(OBJ_CASINO_NOTE, false);
    for (;;) {
        double remaining = GameConfig::CASINO_TIME_COOLDOWN - SecondsSinceFreeSpin();
        // The last second before the spin is due would read "-1"; the label stops at zero.
        SetText(LBL_CASINO_TIME, TimeToString(remaining < 0 ? 0 : static_cast<int>(remaining)));
        co_await sky::WaitForSeconds(1);
        if (remaining < 0) break;
    }
    co_await sky::NextFrame{};
    SetActive(OBJ_CASINO_NOTE, true);
    SetText(LBL_CASINO_TIME, "FREE SPIN");
}

// The cast drops the fraction, so 59.9 seconds left reads as 00:00:59.
int MenuView::TimeEndOfDay() {
    return static_cast<int>(DailyMissionRules::SecondsUntilLoginReset());
}

// Hours, minutes and seconds: for 3725, 3725 / 3600 is 1, 62 % 60 is 2 and 3725 % 60 is 5, giving
// "01:02:05". The value must not be negative, or minus signs appear in the text.
std::string MenuView::TimeToString(int time) {
    return fmt::format("{:02}:{:02}:{:02}", time / 3600, (time / 60) % 60, time % 60);
}

void MenuView::ShowOfferWall() {
    // Tested before the question is asked, so the player is not offered a video that is not ready.
    if (!sky::Ads::IsRewardedVideoReady()) {
        DialogManager::ShowMessage(kAdsNotAvailable);
        return;
    }
    // Said before anything starts: what the video is for, and that it pays however it ends.
    auto p = std::make_shared<MessageWithOptionDialogParams>();
    p->msg =
        fmt::format("Watch a short video for {0} free diamonds?\nYou get them even if you close it early.",
                    kFreeDiamondReward);
    p->option = "WATCH";
    p->defaultOption = "NOT NOW";
    p->OnOptionButton = [this] { PlayFreeDiamondVideo(); };
    DialogManager::Show(DialogIndex::MessageWithOptionDialog, p);
}

// Tests readiness again because time passes while the question is open, and the video may be gone
// by the time WATCH is pressed.
void MenuView::PlayFreeDiamondVideo() {
    if (!sky::Ads::IsRewardedVideoReady()) {
        DialogManager::ShowMessage(kAdsNotAvailable);
        return;
    }
    // One video at a time: the diamonds are paid once per video, however it ends.
    if (!StartOnce("freeDiamonds")) return;
    std::shared_ptr<sky::Liveness> alive = liveness();
    // The callback may come after the menu is destroyed. The shared token tells it so: FinishOnce,
    // which needs this view, is then skipped, while the message and the diamonds do not use the
    // view and still go through. The bool is ignored because the reward does not depend on how the
    // video ended.
    sky::Ads::ShowRewardedVideo([this, alive](bool) {
        if (alive->alive) FinishOnce("freeDiamonds");
        DialogManager::ShowMessage(fmt::format("You won {0} diamonds.", kFreeDiamondReward));
        PlayerProgress::I()->AddDiamond(kFreeDiamondReward); // one write
    });
    // With no video on screen the guard is released at once; left held, it would make StartOnce
    // refuse the next try.
    if (!sky::Ads::IsShowing()) FinishOnce("freeDiamonds");
}

void MenuView::OnAdsAchievement() {
    DialogManager::Show(DialogIndex::AchievementDialog);
}
void MenuView::OnNoelGift() {
    DialogManager::Show(DialogIndex::NoelGiftDialog);
}

void MenuView::BindHandlers(HandlerTable& t) {
    t.Add("OnStartGame", this, &MenuView::OnStartGame);
    t.Add("OnShop", this, &MenuView::OnShop);
    t.Add("OnHowToPlay", this, &MenuView::OnHowToPlay);
    t.Add("OnSetting", this, &MenuView::OnSetting);
    t.Add("OnOnline", this, &MenuView::OnOnline);
    t.Add("OnCasino", this, &MenuView::OnCasino);
    t.Add("OnDailyMission", this, &MenuView::OnDailyMission);
    t.Add("OnDailyLoginReward", this, &MenuView::OnDailyLoginReward);
    t.Add("ShowOfferWall", this, &MenuView::ShowOfferWall);
    t.Add("OnAdsAchievement", this, &MenuView::OnAdsAchievement);
    t.Add("OnNoelGift", this, &MenuView::OnNoelGift);
}

void MenuView::Reflect(sky::Fields& f) {
    View::Reflect(f);
    f("OBJ_DAILY_TASK_PANEL", OBJ_DAILY_TASK_PANEL);
    f("OBJ_DAILY_TASK_NOTE", OBJ_DAILY_TASK_NOTE);
    f("LBL_DAILY_LOGIN_TIME", LBL_DAILY_LOGIN_TIME);
    f("OBJ_DAILY_LOGIN_NOTE", OBJ_DAILY_LOGIN_NOTE);
    f("LBL_CASINO_TIME", LBL_CASINO_TIME);
    f("OBJ_CASINO_NOTE", OBJ_CASINO_NOTE);
    f("NOEL_GIFT", NOEL_GIFT);
    f("LBL_VESKE", LBL_VESKE);
    f("LBL_DIAMOND", LBL_DIAMOND);
    f("menuFighter", menuFighter);
    f("LBL_FIGHTER_NAME", LBL_FIGHTER_NAME);
}

// The x position follows the aspect ratio: a 1600 by 800 screen gives 2 * 125 = 250. It is worked
// out once, in Start. A height of zero returns first, which avoids the division and leaves the
// designed position.
void MenuIcon::Start() {
    sky::Vec2 screen = sky::Display::Size();
    if (screen.y <= 0) return;
    sky::Vec3 p = node()->localPosition();
    p.x = (screen.x / screen.y) * 125;
    node()->setLocalPosition(p);
}

SKY_REGISTER_COMPONENT(MenuView);
std::string MenuView::SpokenSummary() const {
    return ScreenReader::Join(
        {{"Vesk", LBL_VESKE}, {"diamonds", LBL_DIAMOND}, {"fighter", LBL_FIGHTER_NAME}});
}

SKY_REGISTER_COMPONENT(MenuIcon);
