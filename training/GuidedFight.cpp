/*
 * Runs a series of lessons inside a real fight: it shows a prompt for each, watches what the
 * player does, and steers the opponent as a coach. Hits reach lessons_ through an event listener
 * and the player's state through Update, which moves the prompt on when a lesson is completed. As
 * the opponent's pilot it also gets Steer and Follow calls, and there the current lesson decides
 * whether the coach attacks, answers a beam or leaves the opponent to director_. Update holds the
 * round clock and tops up health until over_ is set; from then on the coach keeps sparring without
 * that help. Current lesson data may be read only while lessons_ is unfinished, so Finished() is
 * tested first.
 */
#include "training/GuidedFight.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "battle/InGameManager.h"
#include "fighter/FighterControl.h"
#include "fighter/states/LocomotionStates.h"
#include "fighter/states/SpecialMoveStates.h"
#include "opponent/NpcControl.h"
#include "platform/Bindings.h"
#include "platform/Engine.h"
#include "platform/Events.h"
#include "platform/Prefs.h"
#include "platform/UI.h"

namespace {

// Set by the latest instance to wake and cleared in OnDestroy only by that same instance, so an
// older one going away doesn't wipe out its successor.
GuidedFight* g_current = nullptr;

// Nearer than this the coach attacks instead of flying closer.
constexpr float kReach = 90;
// The coach's attack rhythm in the block and counter lessons: two presses, then a pause; once the
// lessons are over it spars at a slower beat, so a first win is there for a player who attacks.
constexpr int kAttackCycle = 55;
// Attack presses at frames 0 and 8 of a cycle, so the wait until the next first press is 72 frames
// here against 47 in a cycle of 55.
constexpr int kSparCycle = 80;
// Seconds the "win the fight" line stays up once the lessons are over.
constexpr float kOutroSeconds = 4;

// Anchors to the top centre of the parent with a centred pivot, so y runs negative downwards: the
// box at -190 with height 132 covers -124 to -256.
sky::RectTransform* Place(sky::Node* n, sky::Vec2 pos, sky::Vec2 size) {
    auto* rt = n->AddComponent<sky::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 1};
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

sky::Text* Label(sky::Node* parent, const char* name, sky::Vec2 pos, sky::Vec2 size, float fontSize,
                 sky::Color color, bool bold) {
    sky::Node* n = parent->CreateChild(name);
    Place(n, pos, size);
    auto* t = n->AddComponent<sky::Text>();
    t->fontSize = fontSize;
    t->minFontSize = fontSize - 6;
    t->bold = bold;
    t->color = color;
    return t;
}

std::string Capitalised(std::string s) {
    // Only a plain a to z first letter is changed; an input text that starts with a digit or a
    // symbol passes through as it is.
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

void Emit(nlohmann::json fields) {
    sky::Events::Emit("guide", std::move(fields));
}

} // namespace

bool GuidedFight::Done() {
    // The default of 0 makes a player with no stored value count as not having done the lessons.
    return sky::Prefs::GetInt(kDoneKey, 0) != 0;
}

void GuidedFight::MarkDone() {
    sky::Prefs::SetInt(kDoneKey, 1);
    sky::Prefs::Save();
}

GuidedFight* GuidedFight::Current() {
    return g_current;
}

// Looked up afresh on each use instead of being kept, so no stale pointer outlives a fighter. The
// result is null without a manager, with another kind of character in the slot, or once the
// fighter is destroyed, and callers have to test it.
FighterControl* GuidedFight::Player() const {
    if (!InGameManager::IsInstanceValid()) return nullptr;
    auto* c = dynamic_cast<FighterControl*>(InGameManager::I()->playerP1);
    return c && !c->IsDestroyed() ? c : nullptr;
}

NpcControl* GuidedFight::Opponent() const {
    if (!InGameManager::IsInstanceValid()) return nullptr;
    auto* c = dynamic_cast<NpcControl*>(InGameManager::I()->npcP2);
    return c && !c->IsDestroyed() ? c : nullptr;
}

void GuidedFight::Awake() {
    g_current = this;
    director_.mode = DummyMode::Stand;
    hitListener_ = sky::Events::AddListener("hit", [this](const nlohmann::json& e) {
        // Hits go on arriving during the real fight, when no lesson is left to judge them.
        if (over_) return;
        lessons_.OnHit(e.value("victim", ""), e.value("result", ""), e.value("index", ""));
    });
    // Update does nothing until this event, so the prompt, the coach and the held clock all wait
    // for the fight to start.
    startListener_ =
        sky::Events::AddListener("fightStart", [this](const nlohmann::json&) { started_ = true; });
    BuildPanel();
}

void GuidedFight::OnDestroy() {
    // Both listeners capture this object and must go before it does. The pilot pointer is cleared
    // only if it still points here, so a pilot set by someone else is kept, and the panel is
    // destroyed by hand because it is a node of its own.
    sky::Events::RemoveListener(hitListener_);
    sky::Events::RemoveListener(startListener_);
    if (NpcControl* npc = Opponent(); npc && npc->pilot == this) npc->pilot = nullptr;
    if (root_ && !root_->IsDestroyed()) sky::Destroy(root_);
    if (g_current == this) g_current = nullptr;
}

void GuidedFight::BuildPanel() {
    root_ = sky::engine().CreateNode("GuidedFight");
    root_->AddComponent<sky::Canvas>()->sortingOrder = 150; // over the HUD, under the pause screen
    sky::Node* box = root_->CreateChild("Box");
    Place(box, {0, -190}, {860, 132});
    auto* img = box->AddComponent<sky::Image>();
    img->shape = sky::Image::Shape::RoundRect;
    img->cornerRadius = 14;
    img->color = {0.05f, 0.07f, 0.14f, 0.78f};
    img->outline = {1, 0.82f, 0.3f, 0.9f};
    const sky::Color gold{1, 0.85f, 0.35f, 1}, white{0.96f, 0.97f, 1, 1}, soft{0.78f, 0.84f, 0.95f, 1};
    title_ = Label(root_, "Title", {-60, -146}, {700, 30}, 22, gold, true);
    input_ = Label(root_, "Input", {0, -180}, {820, 34}, 28, white, true);
    does_ = Label(root_, "Does", {0, -214}, {820, 26}, 19, soft, false);
    hint_ = Label(root_, "Hint", {0, -242}, {820, 24}, 18, gold, false);

    sky::Node* skip = root_->CreateChild("Skip");
    Place(skip, {350, -146}, {130, 30});
    auto* back = skip->AddComponent<sky::Image>();
    back->shape = sky::Image::Shape::RoundRect;
    back->cornerRadius = 8;
    back->color = {0.16f, 0.2f, 0.32f, 1};
    auto* b = skip->AddComponent<sky::Button>();
    b->handler = kSkipButton;
    // Off the keyboard and pad path: Enter and the attack button press the focused button, and
    // a lesson must not end on a press meant for the fight (keys skip from the pause screen).
    b->navigable = false;
    b->AddListener([this] { Skip(); });
    auto* st = Label(skip, "Label", {0, 0}, {130, 30}, 16, white, true);
    // Label anchors to the top edge of its parent, which would put the text on the button's upper
    // border; the middle anchors centre it.
    if (auto* rt = st->node()->GetComponent<sky::RectTransform>())
        rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    st->text = "SKIP LESSONS";
    // Stays hidden until Update takes over the opponent and shows the first lesson.
    root_->SetActive(false);
}

std::string GuidedFight::Hint() const {
    FighterControl* p = Player();
    NpcControl* npc = Opponent();
    if (!p || lessons_.Finished()) return {};
    const std::string& id = lessons_.Current().id;
    sky::InputDevice d = sky::Bindings::LastDevice();
    // Names a move's input for the device last used, so the hints match what the player is
    // holding. An id the guide doesn't have gives an empty text.
    auto keys = [d](const char* id) {
        const MoveLine* l = MoveGuide::Find(id);
        return l ? MoveGuide::InputFor(*l, d) : std::string();
    };
    auto* blast = dynamic_cast<NormalMoveStateBase*>(p->states.normalMove);
    auto* beam = dynamic_cast<UltimateMoveStateBase*>(p->states.ultimateMove);
    // The cost is read from the move's own state data, so the hint follows any change to it. If
    // the state is of another type the cast gives null and the hint is left out.
    if (id == "blast" && blast && p->KI() < blast->stateData.kiCost)
        return "Not enough KI: " + keys("charge") + " first.";
    if (id == "ultimate" && beam && p->KI() < beam->stateData.kiCost)
        return "The beam needs more KI: " + keys("charge") + " first.";
    if (id == "transform" && p->KI() < p->maxKI) return "First fill the KI bar: " + keys("charge") + ".";
    auto* dash = dynamic_cast<DashStateBase*>(p->states.dash);
    // KI is checked before the opponent's state, as only one hint fits. Update fills the bar when
    // it moves on to this lesson, so this one shows after the player has spent it.
    if (id == "teleport" && dash && p->KI() < dash->stateData.kiCost)
        return "Not enough KI: " + keys("charge") + " first.";
    if (id == "teleport" && npc && !npc->canBeDashAtk)
        return "Knock the opponent flying first (" + keys("strong") + "), then teleport while it flies.";
    if (id == "block" || id == "counter") return "Your opponent attacks now: watch it come.";
    if (id == "struggle") return "Fire your beam; when the beams meet, keep pressing.";
    return {};
}

void GuidedFight::ShowPrompt() {
    std::string hint = Hint();
    // Update calls this each frame, but the texts are rewritten only when the lesson, the key
    // bindings or the hint changed. The hint has to be worked out first because it depends on the
    // player's KI at the moment.
    bool same =
        shownLesson_ == lessons_.index() && shownRevision_ == sky::Bindings::Revision() && hint == shownHint_;
    if (same) return;
    shownLesson_ = lessons_.index();
    shownRevision_ = sky::Bindings::Revision();
    shownHint_ = hint;
    if (lessons_.Finished()) {
        title_->text = "LESSONS DONE";
        input_->text = "Now win the fight!";
        does_->text = "Your opponent fights back now.";
        hint_->text.clear();
        return;
    }
    const MoveLine& m = lessons_.Current();
    // The index counts from 0, so the first lesson is shown as 1.
    title_->text =
        std::to_string(lessons_.index() + 1) + " / " + std::to_string(lessons_.count()) + "   " + m.name;
    input_->text = Capitalised(MoveGuide::InputFor(m, sky::Bindings::LastDevice()));
    does_->text = m.does;
    hint_->text = hint;
}

void GuidedFight::Skip() {
    // A second press would emit "skipped" again and restart the outro time.
    if (over_) return;
    lessons_.SkipAll();
    EndLessons(true);
}

void GuidedFight::EndLessons(bool skipped) {
    // Skipping and finishing both end here, and both store the lessons as done, so a player who
    // skips counts as having done them.
    over_ = true;
    outroLeft_ = kOutroSeconds;
    MarkDone();
    Emit({{"step", skipped ? "skipped" : "finished"}});
    // No lesson has this index, so ShowPrompt can't take the closing text for one already shown.
    shownLesson_ = size_t(-1);
    ShowPrompt();
}

void GuidedFight::KeepHealth(BaseCharacter* c) {
    // Lifts a living fighter back to half: with a maximum of 1000, 430 becomes 500. A fighter at 0
    // is left alone, because raising it would revive someone already knocked out.
    if (c && c->HP() > 0 && c->HP() < c->maxHP / 2) c->SetHP(c->maxHP / 2);
}

void GuidedFight::Update() {
    FighterControl* p = Player();
    NpcControl* npc = Opponent();
    if (!p || !npc || !started_) return;
    if (over_) {
        // Once the time has run out this branch is no longer entered, so the panel is hidden once.
        // The pilot stays in place, and Steer keeps the coach sparring.
        if (outroLeft_ > 0) {
            outroLeft_ -= sky::Time().deltaTime;
            if (outroLeft_ <= 0) root_->SetActive(false);
        }
        return;
    }
    // True on the first frame of the lessons, and again if something else has taken the pilot's
    // seat; either way the current lesson is announced anew.
    if (npc->pilot != this) {
        npc->pilot = this;
        root_->SetActive(true);
        Emit({{"lesson", lessons_.Current().id}, {"step", "shown"}});
    }
    KeepHealth(p);
    KeepHealth(npc);
    // The round's clock waits for the lessons: it runs from the moment the real fight begins.
    if (InGameManager* mgr = InGameManager::I(); mgr->roundFramesLeft >= 0) {
        // The clock is captured once, with a negative heldClock_ meaning not yet, and written back
        // each frame. When over_ is set Update returns before this point, so the round resumes
        // from the captured value. A negative roundFramesLeft is left untouched.
        if (heldClock_ < 0) heldClock_ = mgr->roundFramesLeft;
        mgr->roundFramesLeft = heldClock_;
    }
    auto* beam = dynamic_cast<UltimateMoveStateBase*>(p->states.ultimateMove);
    LessonView v;
    v.playerState = p->stateID();
    v.playerLevel = p->currentPowerLevel;
    // Being in the beam state isn't enough: the lesson counts a struggle only while the beam's
    // hitUltimateMove is set as well.
    v.struggling = beam && p->currentState == beam && beam->hitUltimateMove;
    lessons_.Observe(v);
    if (lessons_.TakeAdvanced()) {
        // Named by number: a script waiting for a lesson's name starts on its prompt only.
        Emit({{"completed", lessons_.index()}, {"step", "done"}});
        // Clears what the last lesson left behind, so the coach can answer a new beam and its
        // attack rhythm starts again from frame 0.
        beamAnswered_ = false;
        coachFrame_ = 0;
        // Must come before the next lesson's id is read, since after the last one there is none.
        if (lessons_.Finished()) {
            EndLessons(false);
            return;
        }
        // These lessons are about the move, not about charging again: the bar is filled for them.
        const std::string& next = lessons_.Current().id;
        if (next == "teleport" || next == "ultimate" || next == "struggle") p->SetKI(p->maxKI);
        Emit({{"lesson", lessons_.Current().id}, {"step", "shown"}});
    }
    // Runs after the KI refill, so a new lesson doesn't open with a hint about missing KI that is
    // already out of date.
    ShowPrompt();
}

void GuidedFight::Attack(NpcControl& npc, int cycle) {
    ControlFrame now;
    BaseCharacter* target = npc.opponent;
    if (target) {
        sky::Vec3 d = target->node()->position() - npc.node()->position();
        float len = std::sqrt(d.x * d.x + d.y * d.y);
        // Beyond reach the stick gets the unit direction: an offset of (120, 160) has length 200
        // and gives (0.6, 0.8). The test also keeps a zero length out of the division when both
        // stand on the same spot.
        if (len > kReach) {
            now.x = d.x / len;
            now.y = d.y / len;
        } else {
            int t = coachFrame_ % cycle;
            // The button is down for single frames and up in between, so each one counts as a
            // fresh press. With a cycle of 55 they fall on frames 0, 8, 55, 63 and so on.
            if (t == 0 || t == 8) now.held = ControlFrame::ATK;
        }
    }
    // Counts during the approach too, so the coach can arrive in the middle of its pause and wait
    // before the first press.
    ++coachFrame_;
    // Drive needs the previous frame to tell a new press from a held button, so prev_ is replaced
    // only afterwards.
    director_.Drive(npc, prev_, now);
    prev_ = now;
}

void GuidedFight::AnswerBeam(NpcControl& npc) {
    FighterControl* p = Player();
    bool playerFires = p && p->stateID() == StateID::UltimateMoveStateID;
    // Answers each of the player's beams once. The flag stays set until the player leaves the beam
    // state; without it a coach back in idle would fire again at the same beam. In a state other
    // than idle or move the coach isn't interrupted, and the next step tries again.
    if (!beamAnswered_ && playerFires &&
        (npc.currentState == npc.states.idle || npc.currentState == npc.states.move)) {
        beamAnswered_ = true;
        // Filled before the state change, so the answer doesn't depend on what KI the coach has
        // left.
        npc.SetKI(npc.maxKI);
        npc.ChangeState(npc.states.ultimateMove);
        return;
    }
    if (!playerFires) beamAnswered_ = false;
}

// Has to name the same cases in which Steer calls Attack. If the two drift apart, the controls
// Attack feeds to the director aren't followed, or are followed when none were given.
bool GuidedFight::FollowsControls() const {
    if (lessons_.Finished()) return true;
    const std::string& id = lessons_.Current().id;
    return id == "block" || id == "counter";
}

void GuidedFight::Follow(NpcControl& npc) {
    // The director holds the input buffer that Drive feeds, so following the controls is its job
    // too.
    director_.Follow(npc);
}

void GuidedFight::Steer(NpcControl& npc) {
    // The coach's own beam ends when its time is up (the AI would end it otherwise).
    if (auto* beam = dynamic_cast<UltimateMoveStateBase*>(npc.states.ultimateMove);
        beam && npc.currentState == beam && !beam->hitUltimateMove &&
        beam->stateTime > beam->stateData.endTime)
        npc.ChangeState(npc.states.idle);
    // Comes first because the lesson id below can't be read once the lessons are finished.
    if (lessons_.Finished()) return Attack(npc, kSparCycle);
    const std::string& id = lessons_.Current().id;
    if (id == "block" || id == "counter") return Attack(npc, kAttackCycle);
    // The director still runs after this, in the Stand mode set in Awake, as it does for the
    // lessons in which the coach doesn't attack.
    if (id == "struggle") AnswerBeam(npc);
    director_.Steer(npc);
}
