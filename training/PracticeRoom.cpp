/*
 * Runs a training battle around the normal fight: it steers the dummy, helps with energy and
 * health, and decides which frames the fight runs. Awake loads the settings and recording and
 * installs the hooks, and Start builds the panel and applies the settings. From then on the
 * pre-update hook samples controls for a recording, Update handles the buttons and energy, and the
 * post-frame hook sets the time scale for the next frame. Option changes from the panel and from
 * scripts meet in SetOption, which stores them before ApplyOptions passes them to the fighters,
 * read-outs and drawings.
 */
#include "training/PracticeRoom.h"

#include "audio/Narrator.h"

#include "battle/FightHash.h"

#include <algorithm>
#include <cmath>

#include "battle/BattleFight.h"
#include "battle/InGameGUI.h"
#include "battle/InGameManager.h"
#include "battle/MatchSetup.h"
#include "camera/BattleCamera.h"
#include "fighter/FighterMoveController2D.h"
#include "fighter/PlayerControl.h"
#include "fighter/states/LocomotionStates.h"
#include "foundation/AccessOptions.h"
#include "foundation/ConfigAI.h"
#include "foundation/ConfigTables.h"
#include "opponent/NpcControl.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Events.h"
#include "platform/Input.h"
#include "platform/Json.h"
#include "platform/Prefs.h"
#include "training/FightReadouts.h"
#include "training/GuidedFight.h"
#include "training/HitboxOverlay.h"
#include "training/PracticePanel.h"

SKY_REGISTER_COMPONENT(PracticeRoom);

namespace {

PracticeRoom* g_room = nullptr;
bool g_clockHeld = false;
constexpr const char* kRecordingKey = "PracticeRecording";

} // namespace

// Every battle gets the hit-box drawing; the guided first fight its lessons; a training battle the
// room, other modes the read-outs when the settings ask for them.
const bool kInstalled = [] {
    InGameManager::OnBattleBuilt() = [](InGameManager& mgr, bool training) {
        const AccessOptions& access = AccessOptions::Current();
        // Added before the room, whose Awake looks for an overlay on the same node and would
        // otherwise add its own.
        mgr.node()->AddComponent<HitboxOverlay>()->shown = access.hitboxes;
        if (MatchSetup::I()->guidedFight) mgr.node()->AddComponent<GuidedFight>();
        if (training)
            mgr.node()->AddComponent<PracticeRoom>();
        else if (access.readouts)
            mgr.node()->AddComponent<FightReadouts>()->SetShown(true, true);
    };
    return true;
}();

PracticeRoom::PracticeRoom() = default;
PracticeRoom::~PracticeRoom() = default;

PracticeRoom* PracticeRoom::Current() {
    return g_room;
}

void PracticeRoom::HoldClock(bool held) {
    g_clockHeld = held;
}

void PracticeRoom::Awake() {
    g_room = this;
    g_clockHeld = false;
    options = PracticeOptions::Load();
    MatchSetup* gm = MatchSetup::I();
    // The command line's options are for this run only: they are applied, not saved.
    for (const auto& [k, v] : gm->practiceRequest)
        options.Apply(k, v);
    // Emptied once used, so a later training room does not apply the same request again.
    gm->practiceRequest.clear();
    director.mode = options.dummy;
    // Comes after the request has been applied, because it must know whether playback was chosen:
    // without a recorded frame it sets the dummy back to Stand.
    LoadRecording();
    // The dummy and the energy help are part of the fight: a rewound training fight runs the same.
    if (auto* fight = dynamic_cast<BattleFight*>(Fight::Current()))
        fightPart_ = fight->AddPart("training", [this](sky::StateArchive& ar) {
            director.Persist(ar);
            ar(lastState_);
            if (readouts) readouts->combos.Persist(ar);
        });
    readouts = GetComponent<FightReadouts>();
    if (!readouts) readouts = node()->AddComponent<FightReadouts>();
    hitboxes = GetComponent<HitboxOverlay>();
    if (!hitboxes) hitboxes = node()->AddComponent<HitboxOverlay>();
    readouts->combos.onComboEnd = [this](const ComboRecord& c) { OnComboEnd(c.victim); };
    // The dummy's controls are read after the input sample and before any fighter steps.
    preHook_ = sky::engine().AddPreUpdateHook([this] {
        // Without a recording in progress no controls are sampled for the dummy, and director.live
        // keeps its last value.
        if (director.recording()) director.live = ControlFrame::Sample();
    });
    postHook_ = sky::engine().AddPostFrameHook([this] { ClockForNextFrame(); });
    sky::Events::SetDumpSection("practice", [this] { return ToJson(); });
}

void PracticeRoom::Start() {
    // The panel's labels read the options and the director, so it is built after Awake has filled
    // both. ApplyOptions then brings the fighters into line.
    panel_ = std::make_unique<PracticePanel>(*this);
    ApplyOptions();
    Emit({{"dummy", PracticeOptions::DummyName(options.dummy)}, {"options", options.ToJson()}});
}

// The part, the hooks and the dump section all call back into this object, so they must be gone
// before it is. The engine is looked up again because it may no longer exist at shutdown.
void PracticeRoom::OnDestroy() {
    if (auto* fight = dynamic_cast<BattleFight*>(Fight::Current()); fight && fightPart_)
        fight->RemovePart(fightPart_);
    if (auto* e = sky::Engine::Current()) {
        e->RemoveHook(preHook_);
        e->RemoveHook(postHook_);
    }
    sky::Events::SetDumpSection("practice", nullptr);
    if (panel_ && panel_->root() && !panel_->root()->IsDestroyed()) sky::Destroy(panel_->root());
    // A room that ends while frozen, slowed or showing its panel would otherwise leave the time
    // scale at 0 for whatever follows.
    if (ownsClock_) sky::Time().timeScale = 1;
    // Cleared only if it still points here, so a newer room that has already registered keeps its
    // place.
    if (g_room == this) g_room = nullptr;
    g_clockHeld = false;
}

BaseCharacter* PracticeRoom::Player() const {
    if (!InGameManager::IsInstanceValid()) return nullptr;
    BaseCharacter* c = InGameManager::I()->playerP1;
    return c && !c->IsDestroyed() ? c : nullptr;
}

BaseCharacter* PracticeRoom::Dummy() const {
    if (!InGameManager::IsInstanceValid()) return nullptr;
    BaseCharacter* c = InGameManager::I()->npcP2;
    return c && !c->IsDestroyed() ? c : nullptr;
}

void PracticeRoom::Emit(const sky::Json& fields) {
    sky::Events::Emit("practice", fields);
}

// Pushes the whole set of options out again, whichever one changed, so it can be called
// repeatedly. It also runs when a recording ends, to undo the temporary control of the dummy.
void PracticeRoom::ApplyOptions() {
    director.mode = options.dummy;
    for (BaseCharacter* c : {Player(), Dummy()})
        if (c) c->trainingTakesDamage = true;
    if (auto* npc = dynamic_cast<NpcControl*>(Dummy())) {
        const bool ai = options.dummy == DummyMode::AI;
        npc->aiFights = ai;
        // The dummy is led either by its AI or by the director: choosing the AI clears the pilot,
        // and the other modes set it and stop the AI's running task below.
        npc->pilot = ai ? nullptr : &director;
        if (ai && npc->aiControl && ConfigTables::configAI) {
            // The first profile of the chosen difficulty: a fixed choice, no draw from the game's random
            // source.
            auto profiles = ConfigTables::configAI->GetAiLevel(static_cast<int>(options.dummyLevel));
            if (!profiles.empty()) npc->aiControl->LoadProfile(profiles.front().id);
        }
        if (!ai && npc->aiControl) npc->aiControl->ForceStopTask();
    }
    const AccessOptions& access = AccessOptions::Current();
    // The training option and the general setting are joined with or, so switching a row off does
    // not hide what the general setting asks for.
    if (readouts)
        readouts->SetShown(options.inputDisplay || access.readouts, options.damagePanel || access.readouts);
    if (hitboxes) hitboxes->shown = options.hitboxes || access.hitboxes;
    // Back at full speed the count starts over, so the next slow-down begins with a frame that
    // runs.
    if (options.slowDown == 1) tick_ = 0;
    if (panel_) panel_->Refresh();
}

// Works on a copy, so a bad value or a refused playback leaves the current options unsaved and
// unchanged. The returned text is empty on success.
std::string PracticeRoom::SetOption(const std::string& key, const std::string& value) {
    PracticeOptions next = options;
    if (std::string err = next.Apply(key, value); !err.empty()) return err;
    if (next.dummy == DummyMode::Playback && director.recorded().empty())
        return "nothing recorded to play back";
    const bool dummyChanged = next.dummy != options.dummy;
    options = next;
    options.Save();
    // Playback starts again from the beginning when the dummy's behaviour changes, but not when
    // some other option does.
    if (dummyChanged) director.RestartPlayback();
    ApplyOptions();
    // The event carries the value as ToJson writes it, not as it was given: a speed of "2" is
    // reported as "1/2".
    sky::Json shown = options.ToJson()[key];
    Emit({{"option", key}, {"value", shown}, {"dummy", PracticeOptions::DummyName(options.dummy)}});
    return {};
}

// Puts both fighters at their spawn points and at rest, and starts playback over so that a
// recorded sequence meets the same opening position again. Without a map the fighters stay where
// they are, but the playback and the camera are still reset.
void PracticeRoom::ResetPositions() {
    InGameManager* mgr = InGameManager::IsInstanceValid() ? InGameManager::I() : nullptr;
    MapInfo* map = mgr ? mgr->currentMap : nullptr;
    auto place = [&](BaseCharacter* c, sky::Node* spawn) {
        if (!c || !spawn) return;
        c->node()->setPosition(spawn->position());
        if (c->moveHandler) c->moveHandler->velocity = {0, 0};
        auto* f = dynamic_cast<FighterControl*>(c);
        // A move state may keep its own velocity from its last stay; a reset starts from rest.
        if (auto* move = f ? dynamic_cast<MoveStateBase*>(f->states.move) : nullptr) move->velocity = {0, 0};
        // A dead fighter, or one that has no active state yet, is moved but not forced into idle.
        if (f && !c->isDead() && c->currentState && c->stateID() != StateID::NullStateID)
            f->ChangeState(f->states.idle);
    };
    if (map) {
        place(Player(), map->p1SpawnPoint);
        place(Dummy(), map->p2SpawnPoint);
    }
    director.RestartPlayback();
    if (BattleCamera::IsInstanceValid()) {
        BattleCamera::I()->ResetShow();
        if (Player() && Dummy()) BattleCamera::I()->SetP(Player()->transform(), Dummy()->transform());
    }
    Emit({{"action", "reset"}});
}

void PracticeRoom::SetMuted(bool muted) {
    if (auto* p = dynamic_cast<PlayerControl*>(Player()); p && p->inputCtr) p->inputCtr->muted = muted;
}

// Starting takes the controls from the player at once. Stopping only tells the director; Update
// notices the end and does the rest, so a stop by button and one by the time limit take the same
// path.
void PracticeRoom::ToggleRecording() {
    if (director.recording()) {
        director.StopRecording();
        Narrator::Say("Recording stopped");
    } else {
        Narrator::Say("Recording the dummy");
        director.StartRecording();
        wasRecording_ = true;
        SetMuted(true);
        if (auto* npc = dynamic_cast<NpcControl*>(Dummy())) {
            // The director must lead the dummy while recording, even if the AI was chosen.
            // ApplyOptions puts the chosen mode back afterwards.
            npc->aiFights = false;
            npc->pilot = &director;
        }
        Emit({{"record", "start"}});
    }
}

// Drops any step still waiting, so an old request cannot run a frame after a later freeze. On
// release the time scale is left to ClockForNextFrame, which restores it at the end of the frame.
void PracticeRoom::ToggleFreeze() {
    frozen_ = !frozen_;
    stepNext_ = false;
    if (frozen_) {
        // At once: the fighters have already stepped this frame, the next frame is held.
        sky::Time().timeScale = 0;
        // Marks the stopped clock as this room's doing, which is what lets ClockForNextFrame and
        // OnDestroy set it back to 1.
        ownsClock_ = true;
    }
    Emit({{"action", "freeze"}, {"frozen", frozen_}});
    Narrator::Say(frozen_ ? "Frozen: step one frame at a time" : "Running");
    if (panel_) panel_->Refresh();
}

void PracticeRoom::StepFrame() {
    // The first press freezes the fight without advancing it; a press while frozen asks for one
    // frame.
    if (!frozen_) {
        ToggleFreeze();
        return;
    }
    stepNext_ = true;
}

void PracticeRoom::OpenPanel() {
    if (panelOpen_ || !panel_) return;
    panelOpen_ = true;
    panel_->Show(true);
    // The pause button goes while the panel is up (the back key closes the panel, not the fight).
    if (auto* gui = InGameGUI::IsInstanceValid() ? InGameGUI::I() : nullptr; gui && gui->menuBtn) {
        // Remembered so that ClosePanel brings the button back only if it was visible before.
        menuWasShown_ = gui->menuBtn->activeSelf();
        gui->menuBtn->SetActive(false);
    }
    Emit({{"panel", true}});
}

void PracticeRoom::ClosePanel() {
    if (!panelOpen_) return;
    panelOpen_ = false;
    sky::Input::HoldUntilReleased(); // the press that closed the panel is not the fight's
    if (panel_) panel_->Show(false);
    if (auto* gui = InGameGUI::IsInstanceValid() ? InGameGUI::I() : nullptr; gui && gui->menuBtn)
        gui->menuBtn->SetActive(menuWasShown_);
    Emit({{"panel", false}});
}

// With refill on, the fighter that took the combo gets full health back; a dead one is left alone,
// so a refill cannot undo a knock-out. A victim other than "player" is taken to be the dummy.
void PracticeRoom::OnComboEnd(const std::string& victim) {
    if (!options.refillHealth) return;
    BaseCharacter* c = victim == "player" ? Player() : Dummy();
    if (c && !c->isDead()) c->SetHP(c->maxHP);
}

// Decides at the end of each frame whether the fight runs in the next one.
void PracticeRoom::ClockForNextFrame() {
    if (g_clockHeld) return; // the pause view owns the clock while it is shown
    // The clock is left untouched during a pause, so a waiting step or slow-down count carries on
    // afterwards.
    if (InGameGUI::IsInstanceValid() && InGameGUI::I()->paused) return;
    const bool owns = panelOpen_ || frozen_ || options.slowDown > 1;
    if (!owns) {
        // Set back once, when the room lets go of the clock. Doing so on every frame would
        // overwrite a time scale set by other code.
        if (ownsClock_) sky::Time().timeScale = 1;
        ownsClock_ = false;
        return;
    }
    ownsClock_ = true;
    bool run = false;
    // The open panel comes first: it holds the fight even when a step is waiting, and that step
    // stays waiting until the panel closes.
    if (panelOpen_) {
        run = false;
    } else if (frozen_) {
        // The request is used up here, so one press runs one frame and the next pass holds the
        // fight again.
        run = stepNext_;
        stepNext_ = false;
    } else {
        // At quarter speed counts 0, 4 and 8 run and the three between are held. The fight gets
        // whole frames at normal scale, so its steps are not made smaller.
        run = tick_ % options.slowDown == 0;
        ++tick_;
    }
    sky::Time().timeScale = run ? 1.0f : 0.0f;
}

void PracticeRoom::Update() {
    if (sky::Input::GetButtonDown(kPanelButton)) {
        if (panelOpen_)
            ClosePanel();
        else
            OpenPanel();
    }
    // While the panel is open its navigation takes all the input, so freeze, step, reset and
    // record do not respond, and the energy help waits.
    if (panelOpen_) {
        if (panel_) panel_->Navigate();
        return;
    }
    // Presses made while the fight is held by the frame step count in the next step.
    if (frozen_ && sky::Time().timeScale <= 0 && !director.recording())
        if (auto* p = dynamic_cast<PlayerControl*>(Player()); p && p->inputCtr) p->inputCtr->Latch();
    // These buttons are read before the check of the time scale below, so they work while the
    // fight stands still.
    if (sky::Input::GetButtonDown(kFreezeButton)) ToggleFreeze();
    if (sky::Input::GetButtonDown(kStepButton)) StepFrame();
    if (sky::Input::GetButtonDown(kResetButton)) ResetPositions();
    if (sky::Input::GetButtonDown(kRecordButton)) ToggleRecording();

    if (wasRecording_ && !director.recording()) {
        // Stopped by the button or by the 10 s limit: the controls go back to the player.
        wasRecording_ = false;
        // The player's input was muted when recording began; leaving this out would keep the
        // fighter from answering the controls.
        SetMuted(false);
        SaveRecording();
        // The director may have gone over to playback when the recording ended. The option has to
        // follow, because ApplyOptions writes the option back into the director and would cancel
        // it.
        if (director.mode == DummyMode::Playback && options.dummy != DummyMode::Playback) {
            options.dummy = DummyMode::Playback;
            options.Save();
        }
        ApplyOptions();
        Emit({{"record", "stop"}, {"frames", director.recorded().size()}});
    }

    // Energy help, on frames the fight ran.
    if (sky::Time().timeScale <= 0) return;
    BaseCharacter* both[2] = {Player(), Dummy()};
    for (int i = 0; i < 2; ++i) {
        BaseCharacter* c = both[i];
        if (!c) continue;
        int state = static_cast<int>(c->stateID());
        // True on the frame the fighter enters idle, not while it stays there. Under Refill,
        // energy spent by an action therefore comes back once the action is over.
        bool backToIdle = state == static_cast<int>(StateID::IdleStateID) && lastState_[i] != state;
        lastState_[i] = state;
        if (options.energy == EnergyMode::Unlimited || (options.energy == EnergyMode::Refill && backToIdle))
            if (c->KI() < c->maxKI) c->SetKI(c->maxKI);
    }
}

// Takes either an object of options or the name of one action, and returns an empty text on
// success. Options are applied one after another, so those before a refused one stay in force.
std::string PracticeRoom::RunScript(const sky::Json& action) {
    PracticeRoom* room = Current();
    if (!room) return "no training room in this battle";
    if (action.is_object()) {
        for (auto it = action.begin(); it != action.end(); ++it) {
            // Numbers pass through as their JSON text, so a speed of 2 reaches Apply as "2" and
            // means half speed.
            std::string v = it->is_string()    ? it->get<std::string>()
                            : it->is_boolean() ? (it->get<bool>() ? "1" : "0")
                                               : it->dump();
            // "dummy" is accepted as another name for "practice", the key that Apply knows.
            std::string key = it.key() == "dummy" ? "practice" : it.key();
            if (std::string err = room->SetOption(key, v); !err.empty()) return err;
        }
        return {};
    }
    if (!action.is_string()) return "expected an object of options or an action name";
    const std::string a = action.get<std::string>();
    if (a == "reset")
        room->ResetPositions();
    else if (a == "record")
        room->ToggleRecording();
    else if (a == "step")
        room->StepFrame();
    else if (a == "freeze")
        room->ToggleFreeze();
    else if (a == "open")
        room->OpenPanel();
    else if (a == "close")
        room->ClosePanel();
    else
        return "unknown practice action \"" + a + "\" (reset, record, step, freeze, open, close)";
    return {};
}

uint64_t PracticeRoom::FightHash() {
    return FightBodiesHash();
}

sky::Json PracticeRoom::ToJson() const {
    // Gathers the room's state for the event dump. The read-outs may not exist yet, in which case
    // their entry is null.
    return {{"options", options.ToJson()},
            {"recording", director.recording()},
            {"recordedFrames", director.recorded().size()},
            {"playbackIndex", director.playbackIndex()},
            {"frozen", frozen_},
            {"panelOpen", panelOpen_},
            {"readouts", readouts ? readouts->ToJson() : sky::Json()},
            {"stateHash", FightHash()}};
}

// A frame is stored as an array of x, y and the held bits, in that order; LoadRecording reads the
// same three places, so the two must change together.
void PracticeRoom::SaveRecording() const {
    sky::Json frames = sky::Json::array();
    for (const ControlFrame& f : director.recorded())
        frames.push_back({f.x, f.y, f.held});
    sky::Prefs::SetString(kRecordingKey, frames.dump());
    sky::Prefs::Save();
}

void PracticeRoom::LoadRecording() {
    // Stored text is outside input too: bounded like every other document.
    auto parsed =
        sky::ParseJson(sky::Prefs::GetString(kRecordingKey, "[]"), kRecordingKey, {sky::JsonBound::kPrefs});
    // Text that cannot be parsed gives a discarded value, which is not an array, so the recording
    // ends up empty.
    sky::Json j = parsed.ok() ? parsed.value() : sky::Json(sky::Json::value_t::discarded);
    std::vector<ControlFrame> frames;
    if (j.is_array())
        for (const sky::Json& f : j) {
            if (!f.is_array() || f.size() != 3 || !f[0].is_number() || !f[1].is_number() ||
                !f[2].is_number_unsigned())
                break; // a damaged recording is dropped from here on
            ControlFrame c;
            // Clamping keeps a stored value within -1 to 1: a 5 in the text becomes 1.
            c.x = std::clamp(f[0].get<float>(), -1.0f, 1.0f);
            c.y = std::clamp(f[1].get<float>(), -1.0f, 1.0f);
            // Keeps the five lowest bits and drops the rest, so a stored 33 becomes 1.
            c.held = static_cast<uint8_t>(f[2].get<unsigned>() & 31u);
            frames.push_back(c);
        }
    director.SetRecorded(std::move(frames));
    // Playback without a recording would only stand.
    if (options.dummy == DummyMode::Playback && director.recorded().empty()) options.dummy = DummyMode::Stand;
    // Set again because the fallback above may have changed the choice after Awake first copied
    // it.
    director.mode = options.dummy;
}
