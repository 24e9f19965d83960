#include "battle/InGameGUI.h"

#include "adverts/AdsManager.h"
#include "battle/FightCues.h"
#include "battle/InGameManager.h"
#include "battle/MatchSetup.h"
#include "boot/ViewRouter.h"
#include "camera/BattleCamera.h"
#include "foundation/PlayerOptions.h"
#include "platform/Assets.h"
#include "platform/Bindings.h"
#include "platform/Display.h"
#include "platform/Engine.h"
#include "platform/Events.h"
#include "platform/Fields.h"
#include "platform/Input.h"
#include "platform/Renderer.h"
#include "platform/Tween.h"

SKY_REGISTER_COMPONENT(InGameGUI);

namespace {

void Show(sky::Node* n, bool on) {
    if (n) n->SetActive(on);
}

void ListenTo(sky::Node* n, std::function<void()> fn) {
    if (!n) return;
    if (auto* b = n->GetComponent<sky::Button>()) b->AddListener(std::move(fn));
}

BattleCamera* Camera() {
    return BattleCamera::IsInstanceValid() ? BattleCamera::I() : sky::FindObjectOfType<BattleCamera>();
}

} // namespace

void InGameGUI::Reflect(sky::Fields& f) {
    f("p1Hub", p1Hud)("p2Hub", p2Hud)("readyImg", readyImg)("fightImg", fightImg)("koImg", koImg);
    f("winImg", winImg)("loseImg", loseImg)("menuBtn", menuBtn)("pushBtn", pushBtn)("controls", controls);
    f("pausePanel", pausePanel)("newEnemyImg", newEnemyImg)("survivalTx", survivalTx);
    f("timerTx", timerTx)("cueTx", cueTx);
}

void InGameGUI::Awake() {
    SingletonMono<InGameGUI>::Awake();
    if (p2Hud) p2Hud->side = 1; // for its colours
    // The starting look: the ready banner waits at scale 0, everything else is hidden until used.
    if (readyImg) {
        readyImg->SetActive(true);
        readyImg->setLocalScale({0, 0, 1});
    }
    for (sky::Node* n : {fightImg, koImg, winImg, loseImg, menuBtn, pushBtn, pausePanel, newEnemyImg})
        Show(n, false);
    for (sky::Text* t : {timerTx, cueTx})
        if (t) Show(t->node(), false);
    ListenTo(menuBtn, [this] { OnPause(); });
    // The fight's own buttons are for the pointer: keys and pads fight with them instead.
    for (sky::Node* n : {menuBtn, pushBtn})
        if (auto* b = n ? n->GetComponent<sky::Button>() : nullptr) b->navigable = false;
    // Where the player laid the controls out, none under a thumb, all clear of the notches.
    placement_.AddControls(controls);
    placement_.Add(pushBtn, ControlsPlacement::Kind::Control);
    placement_.Add(menuBtn, ControlsPlacement::Kind::Button);
    for (FighterHud* hud : {p1Hud, p2Hud})
        if (hud) placement_.Add(hud->node(), ControlsPlacement::Kind::Panel);
    placement_.Apply(ControlsPlacement::Current());
    UpdateCameraSafeArea();
    if (pausePanel) {
        ListenTo(pausePanel->Find("Resume"), [this] { OnResumeFromPause(); });
        ListenTo(pausePanel->Find("Menu"), [this] { OnExitToMenu(); });
    }
}

void InGameGUI::Update() {
    // The controls and panels may be shown or hidden by any routine of the battle: the camera learns
    // the free screen every frame.
    UpdateCameraSafeArea();
    if (cueFrames_ > 0 && --cueFrames_ == 0 && cueTx) Show(cueTx->node(), false);
    // The back key and a pad's Start pause a running fight; so does the window losing focus or
    // being minimised (the player looked away). The overlay's own pause panel resumes on back.
    // While the pause screen is up the fight stands still and the screen handles the keys.
    bool focused = sky::Display::Focused();
    bool lostFocus = wasFocused_ && !focused;
    wasFocused_ = focused;
    // Unplugging the pad the player fights with pauses too (its cable pulled, its battery out);
    // plugging a pad back in while that pause is up goes on with the fight.
    const int pads = sky::Input::PadsConnected();
    const bool padLost = pads < padsSeen_ && sky::Bindings::LastDevice() == sky::InputDevice::Gamepad;
    padCameBack_ = pausedForPad_ && pads > padsSeen_;
    padsSeen_ = pads;
    // Under an advert or the consent question the keys are theirs; only a lost focus pauses.
    bool asking = AdsManager::CoversScreen();
    bool back = sky::Input::GetBackKeyDown() && !asking;
    bool ask = back || (sky::Input::GetButtonDown("PAUSE") && !asking) || lostFocus || padLost;
    if (paused) {
        if (back || padCameBack_) OnResumeFromPause();
        return;
    }
    if (ask && menuBtn && menuBtn->activeSelf() && sky::Time().timeScale > 0) {
        OnPause();
        pausedForPad_ = padLost;
        sky::Input::ConsumeBack();
    }
    ApplyControlsOptions();
}

void InGameGUI::ApplyControlsOptions() {
    if (!controls) return;
    // Settings are read twice a second, not every frame; the device in use is followed at once.
    if (sky::Time().frameCount % 15 == 1 || !controlsGroup_) {
        controlsMode_ = static_cast<int>(PlayerOptions::Controls());
        controlsAlpha_ = static_cast<float>(PlayerOptions::ControlsOpacity()) / 100.0f;
        placement_.Apply(ControlsPlacement::Current());
    }
    if (!controlsGroup_) {
        controlsGroup_ = controls->GetComponent<sky::CanvasGroup>();
        if (!controlsGroup_) controlsGroup_ = controls->AddComponent<sky::CanvasGroup>();
    }
    // Automatic: hidden while the keyboard or a pad is in use, back on the first touch or click.
    auto mode = static_cast<PlayerOptions::TouchControls>(controlsMode_);
    bool show =
        mode == PlayerOptions::TouchControls::Shown ||
        (mode == PlayerOptions::TouchControls::Automatic && sky::IsPointing(sky::Bindings::LastDevice()));
    controlsGroup_->alpha = show ? controlsAlpha_ : 0.0f;
    controlsGroup_->blocksRaycasts = show;
    controlsGroup_->interactable = show;
}

void InGameGUI::Announce(const std::string& what) {
    lastShown = what;
    sky::Events::Emit("hud", {{"show", what}});
    FightCues::Announced(what);
}

void InGameGUI::Pop(sky::Node* n, float to) {
    if (!n) return;
    sky::Tweens::Kill(n);
    sky::Tweens::Scale(n, {to, to, 1}, kPopTime).SetEase(to > 0 ? sky::Ease::OutBack : sky::Ease::InQuad);
}

// The overlay follows the match: each announcement is a cue at a fight frame the match names,
// shown while the match is inside its window. A cue plays (sound of the tween, the "hud" event)
// once; a fight rewound into a cue it has played shows the cue without playing it again.
namespace {
constexpr int kReadyAt = 45, kReadyOutAt = 75, kReadyGoneAt = 90, kFightAt = 81, kFightGoneAt = 111,
              kMenuAt = 105;
constexpr int kKoPopAt = 30, kOutcomeAt = 90, kResultAt = 180;
constexpr int kNewEnemyOutAt = 60, kNewEnemyGoneAt = 66;
} // namespace

bool InGameGUI::Cue::Enter(int64_t at) {
    if (played == at) return false;
    played = at;
    out = false;
    return true;
}

void InGameGUI::FollowMatch(const InGameManager& m) {
    const int64_t now = m.fightFrame;
    FollowStart(m, now);
    FollowEnd(m, now);
    FollowExchange(m, now);
}

// The start sequence (also a revive's): READY, FIGHT, then the menu button.
void InGameGUI::FollowStart(const InGameManager& m, int64_t now) {
    const int64_t s = m.startSequenceStart;
    const int64_t t = s >= 0 ? now - s : -1;
    const bool starting = s >= 0 && !m.battleEnded;
    if (starting && t >= kReadyAt && t < kReadyGoneAt) {
        if (ready_.Enter(s + kReadyAt)) {
            Announce("READY");
            UpdateCameraSafeArea();
            if (readyImg) {
                readyImg->SetActive(true);
                readyImg->setLocalScale({0, 0, 1});
            }
            Pop(readyImg, 1);
        }
        if (t >= kReadyOutAt && !ready_.out) {
            ready_.out = true;
            Pop(readyImg, 0);
        }
    } else if (ready_.played >= 0 && t >= kReadyGoneAt) {
        Show(readyImg, false);
    }
    if (starting && t >= kFightAt && t < kFightGoneAt) {
        if (fight_.Enter(s + kFightAt)) {
            Announce("FIGHT");
            if (fightImg) {
                fightImg->setLocalScale({0, 0, 1});
                fightImg->SetActive(true);
            }
            Pop(fightImg, 1);
        }
    } else if (fightImg && fightImg->activeSelf()) {
        Show(fightImg, false);
    }
    if (starting && t >= kMenuAt && menu_.Enter(s + kMenuAt)) ShowMenuButton(true);
}

// The end of the fight: KO, then WIN or LOSE, the camera on each fighter in turn, the result.
void InGameGUI::FollowEnd(const InGameManager& m, int64_t now) {
    if (m.phase != InGameManager::Phase::Ended) return;
    const int64_t e = m.phaseStart;
    const int64_t u = now - e;
    const bool won = m.battleWon;
    if (end_.Enter(e)) {
        ShowMenuButton(false);
        Show(pushBtn, false);
        if (auto* cam = Camera()) won ? cam->ShowP2() : cam->ShowP1();
        Announce("KO");
        if (koImg) koImg->setLocalScale({0.6f, 0.6f, 1});
        Show(koImg, true);
    }
    if (u >= kKoPopAt && !end_.out) {
        end_.out = true;
        Pop(koImg, 1);
    }
    if (u >= kOutcomeAt && outcome_.Enter(e)) {
        Show(koImg, false);
        sky::Node* banner = won ? winImg : loseImg;
        if (banner) {
            banner->setLocalScale({0.6f, 0.6f, 1});
            Pop(banner, 1);
        }
        Show(banner, true);
        Announce(won ? "WIN" : "LOSE");
        if (auto* cam = Camera()) won ? cam->ShowP1() : cam->ShowP2();
    }
    if (u >= kResultAt && result_.Enter(e)) OpenResultView();
}

// A survival exchange: the camera on the fallen opponent, then the new challenger's banner.
void InGameGUI::FollowExchange(const InGameManager& m, int64_t now) {
    if (m.exchangeAsked >= 0 && exchange_.Enter(m.exchangeAsked)) {
        Show(pushBtn, false);
        if (auto* cam = Camera()) cam->ShowP2();
    }
    if (m.phase == InGameManager::Phase::Exchanging) {
        const int64_t x = m.phaseStart;
        const int64_t u = now - x;
        if (newEnemy_.Enter(x)) {
            Announce("NEW_ENEMY");
            if (newEnemyImg) {
                newEnemyImg->setLocalScale({0, 0, 1});
                newEnemyImg->SetActive(true);
                Pop(newEnemyImg, 1);
            }
        }
        if (u >= kNewEnemyOutAt && !newEnemy_.out) {
            newEnemy_.out = true;
            Pop(newEnemyImg, 0);
        }
        if (u >= kNewEnemyGoneAt) Show(newEnemyImg, false);
    } else if (newEnemyImg && newEnemyImg->activeSelf() && newEnemy_.played >= 0) {
        Show(newEnemyImg, false);
    }
}

void InGameGUI::LateUpdate() {
    if (InGameManager::IsInstanceValid()) FollowMatch(*InGameManager::I());
}

void InGameGUI::ShowMenuButton(bool on) {
    if (on) pausedForPad_ = false; // the fight goes on
    Show(menuBtn, on);
    // The controls come back with the pause button (a revive) and go with it (a decided fight).
    Show(controls, on);
    controlsExpected_ = on;
    UpdateCameraSafeArea();
}

void InGameGUI::UpdateCameraSafeArea() {
    BattleCamera* cam = Camera();
    if (!cam) return;
    const float W = sky::Renderer::Width(), H = sky::Renderer::Height();
    constexpr float kGap = 8;            // canvas units kept between a body and a panel or a control
    framing::SafeArea& area = safeArea_; // kept between frames, so its list is not made anew
    area.blocked.clear();
    area.area = {0.01f, 0, 0.99f, 1};
    // The fighter panels and the pause button along the top edge.
    for (sky::Node* n : {p1Hud ? p1Hud->node() : nullptr, p2Hud ? p2Hud->node() : nullptr, menuBtn})
        if (auto* rt = n ? n->GetComponent<sky::RectTransform>() : nullptr)
            area.area.y1 = std::min(area.area.y1, (rt->WorldRect().y - kGap) / H);
    // The stick on one side and the buttons on the other, each side as one block reaching into its
    // corner, while they are shown or about to be (the start sequence shows them when it ends).
    // Controls the player set hidden (or that hide themselves while keys are used) leave the room.
    bool controlsVisible = !controlsGroup_ || controlsGroup_->alpha > 0;
    if (controls && controlsExpected_ && controlsVisible) {
        framing::ScreenRect left{1, 1, 0, 0}, right{1, 1, 0, 0};
        for (sky::Node* c : controls->children()) {
            auto* rt = c->GetComponent<sky::RectTransform>();
            if (!rt) continue;
            const sky::Rect r = rt->WorldRect();
            framing::ScreenRect& side = r.center().x < W / 2 ? left : right;
            side.x0 = std::min(side.x0, (r.x - kGap) / W);
            side.y0 = std::min(side.y0, (r.y - kGap) / H);
            side.x1 = std::max(side.x1, (r.x + r.w + kGap) / W);
            side.y1 = std::max(side.y1, (r.y + r.h + kGap) / H);
        }
        left.x0 = 0;
        right.x1 = 1;
        for (const framing::ScreenRect& side : {left, right})
            if (side.x1 > side.x0) area.blocked.push_back(side);
    }
    if (ExtraScreenUse()) ExtraScreenUse()(area);
    cam->SetSafeArea(area);
}

void InGameGUI::OnPause() {
    if (paused) return;
    if (sky::Assets::Exists("UI/" + RegisteredViewName(ViewIndex::PauseView))) {
        ViewRouter::SwitchView(ViewIndex::PauseView);
        return;
    }
    // No pause screen in this build: the overlay's own panel stops the game.
    paused = true;
    sky::Time().timeScale = 0;
    if (InGameManager::IsInstanceValid()) InGameManager::I()->OnPause();
    Show(pausePanel, true);
    Show(menuBtn, false);
    sky::Events::Emit("pause", {{"paused", true}});
}

void InGameGUI::OnResumeFromPause() {
    if (!paused) return;
    paused = false;
    pausedForPad_ = false;
    sky::Time().timeScale = 1;
    sky::Input::HoldUntilReleased(); // the press that resumed is not the fight's
    if (InGameManager::IsInstanceValid()) InGameManager::I()->OnResume();
    Show(pausePanel, false);
    Show(menuBtn, true);
    sky::Events::Emit("pause", {{"paused", false}});
}

void InGameGUI::OnExitToMenu() {
    paused = false;
    sky::Time().timeScale = 1;
    Show(pausePanel, false);
    MatchSetup::I()->ClearToMenu();
    if (InGameManager::IsInstanceValid()) InGameManager::I()->ChangeScene();
}

void InGameGUI::HideAll() {
    Show(koImg, false);
    Show(loseImg, false);
    Show(winImg, false);
}

void InGameGUI::OpenResultView() {
    Announce("RESULT");
    if (sky::Assets::Exists("UI/" + RegisteredViewName(ViewIndex::RewardView)))
        ViewRouter::SwitchView(ViewIndex::RewardView);
}

void InGameGUI::SetTimeLeft(int seconds) {
    if (!timerTx) return;
    timerTx->node()->SetActive(seconds >= 0);
    if (seconds >= 0) timerTx->text = std::to_string(seconds);
}

void InGameGUI::ShowCue(const std::string& text) {
    if (!cueTx) return;
    cueTx->text = text;
    Show(cueTx->node(), true);
    cueFrames_ = kCueFrames;
}

void InGameGUI::SetSurvivalRound(int round, int of) {
    survivalRound = round;
    if (!survivalTx) return;
    survivalTx->node()->SetActive(round > 0);
    survivalTx->text = "ROUND " + std::to_string(round) + "/" + std::to_string(of);
}
