// Pads and the pause, as a player meets them. A pad is SDL's virtual joystick on the window
// backend with SDL's dummy video driver, so the game sees the same device events a real pad
// sends: a pad plugged in before the game starts takes its mapping from the player's file; a
// fight pauses when its pad is unplugged and goes on when it is back; the press that closes the
// pause screen never reaches the fight, whichever key or button it was; and the training room's
// frame step and recording have pad buttons.
#include <SDL2/SDL.h>

#include <fstream>

#include "battle/InGameManager.h"
#include "platform/Ads.h"
#include "platform/Backend.h"
#include "platform/Bindings.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "tests/battle/BattleFixture.h"
#include "training/PracticeRoom.h"

namespace {

// One virtual pad. `mapped`: SDL knows it as a game controller by itself; otherwise it is a bare
// joystick that only a mapping line makes a pad.
class VirtualPad {
public:
    explicit VirtualPad(bool mapped) {
        SDL_VirtualJoystickDesc d;
        SDL_zero(d);
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = mapped ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.vendor_id = 0x5343;
        d.product_id = mapped ? 0x0001 : 0x0002;
        d.name = "Skyclash test pad";
        Plug(d);
    }
    void Plug(const SDL_VirtualJoystickDesc& d) {
        desc_ = d;
        index_ = SDL_JoystickAttachVirtualEx(&desc_);
        joystick_ = index_ >= 0 ? SDL_JoystickOpen(index_) : nullptr;
    }
    void Replug() { Plug(desc_); }
    void Unplug() {
        // Closed first: SDL detaches a virtual pad by its device index while it is open or not.
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        SDL_JoystickDetachVirtual(index_);
    }
    bool ok() const { return joystick_ != nullptr; }
    // Button numbers follow SDL's controller buttons (its own mapping of a virtual pad, and the
    // mapping line written below).
    void Set(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
    }
    void SetAxis(SDL_GameControllerAxis a, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, a, value); }
    std::string Guid() const {
        char g[64];
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index_), g, sizeof g);
        return g;
    }

private:
    SDL_VirtualJoystickDesc desc_{};
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

// Every test starts SDL's joystick part itself so its pad exists before the game opens its window;
// the game's SDL_Quit at the end of the run takes it down again.
class PadPause : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
        // The dummy video driver never gives its window the focus, and SDL drops pad input for an
        // application none of whose windows has it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    }
    // A battle on the window backend, its fight started, with the consent question answered.
    void BootWindowBattle(const std::string& controllerDb = "") {
        sky::Ads::RecordConsent(true);
        windowRequest.controllerDb = controllerDb;
        BootWith("player=0,npc=1,map=0,mode=1,difficulty=0", [this] {
            std::string why;
            auto b = sky::CreateSdlBackend(windowRequest, why);
            EXPECT_NE(b, nullptr) << why;
            return b;
        });
        ASSERT_GE(StepUntil("fightStart"), 0) << "the fight never started";
    }
    void BootWith(const std::string& request, std::function<std::unique_ptr<sky::Backend>()> backend) {
        auto req = BattleRequest::Parse(request);
        ASSERT_TRUE(req.ok()) << req.error();
        HeadlessBattle::Options o;
        o.request = req.value();
        o.home = home.str() + "/home";
        o.backend = std::move(backend);
        run = std::make_unique<HeadlessBattle>(o);
    }
    // Holds a pad button for a few frames, then lets it go.
    void Press(VirtualPad& pad, SDL_GameControllerButton b, int frames = 3) {
        pad.Set(b, true);
        StepFrames(frames);
        pad.Set(b, false);
        StepFrames(2);
    }
    // Player states entered from event index `from` on (the attacks, dashes and blasts a stray
    // press would start).
    std::vector<std::string> PlayerStatesSince(size_t from) const {
        std::vector<std::string> states;
        for (size_t i = from; i < events.size(); ++i)
            if (events[i].value("type", "") == "state" && events[i].value("fighter", "") == "player")
                states.push_back(events[i].value("state", ""));
        return states;
    }
    bool Paused() const { return sky::Time().timeScale == 0; }
    sky::WindowRequest windowRequest;
};

TEST_F(PadPause, APadPresentAtStartTakesItsMappingFromThePlayersFile) {
    VirtualPad pad(false);
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    ASSERT_FALSE(SDL_IsGameController(0)) << "the test pad must be unknown to SDL";
    std::string db = home.str() + "/gamecontrollerdb.txt";
    std::ofstream(db) << pad.Guid()
                      << ",Skyclash test pad,a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,"
                         "rightstick:b8,leftshoulder:b9,rightshoulder:b10,dpup:b11,dpdown:b12,dpleft:b13,"
                         "dpright:b14,leftx:a0,lefty:a1,rightx:a2,righty:a3,lefttrigger:a4,righttrigger:a5,"
                         "platform:Linux,\n";
    BootWindowBattle(db);
    // The pad's Start pauses the fight: it was opened, and opened with the file's mapping.
    Press(pad, SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(Paused());
}

TEST_F(PadPause, AFightPausesWhenItsPadIsUnpluggedAndGoesOnWhenItIsBack) {
    VirtualPad pad(true);
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    BootWindowBattle();
    // The player fights with the pad.
    Press(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    ASSERT_FALSE(Paused());
    pad.Unplug();
    StepFrames(10);
    EXPECT_TRUE(Paused()) << "unplugging the pad in use pauses the fight";
    StepFrames(30);
    EXPECT_TRUE(Paused()) << "and it stays paused while the pad is away";
    pad.Replug();
    StepFrames(20);
    EXPECT_FALSE(Paused()) << "plugging it back in goes on with the fight";
    // The keyboard player's fight does not stop when someone unplugs a pad they do not use.
    sky::Bindings::SetLastDevice(sky::InputDevice::Keyboard); // as the backend does on a key
    pad.Unplug();
    StepFrames(10);
    EXPECT_FALSE(Paused());
}

TEST_F(PadPause, APressOnResumeNeverAttacks) {
    VirtualPad pad(true);
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    BootWindowBattle();
    Press(pad, SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(Paused());
    StepFrames(20); // the pause screen is up, RESUME has the focus
    size_t from = events.size();
    // A (the attack button) presses RESUME and is held a while, as a thumb does.
    pad.Set(SDL_CONTROLLER_BUTTON_A, true);
    StepFrames(10);
    EXPECT_FALSE(Paused()) << "A on RESUME goes on with the fight";
    EXPECT_EQ(PlayerStatesSince(from), std::vector<std::string>{}) << "the press that resumed attacked";
    pad.Set(SDL_CONTROLLER_BUTTON_A, false);
    StepFrames(3);
    // The next press is the player's own again.
    from = events.size();
    Press(pad, SDL_CONTROLLER_BUTTON_A);
    auto after = PlayerStatesSince(from);
    EXPECT_FALSE(after.empty()) << "a new press of A attacks";
}

// The training room's frame step and dummy recording, which the keyboard has on "." and T, are on
// the pad's triggers; a trigger the player bound to a fight action stays that action only.
TEST_F(PadPause, TheTriggersStepTheFrozenFightAndRecordTheDummy) {
    VirtualPad pad(true);
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    sky::Ads::RecordConsent(true);
    BootWith("player=0,npc=1,map=0,mode=TRAINING,difficulty=0", [this] {
        std::string why;
        auto b = sky::CreateSdlBackend(windowRequest, why);
        EXPECT_NE(b, nullptr) << why;
        return b;
    });
    ASSERT_GE(StepUntil("fightStart"), 0);
    PracticeRoom* room = PracticeRoom::Current();
    ASSERT_NE(room, nullptr);
    pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    StepFrames(3);
    auto pull = [&](SDL_GameControllerAxis trigger) {
        pad.SetAxis(trigger, 32767);
        StepFrames(2);
        pad.SetAxis(trigger, -32768); // a trigger at rest (SDL maps the axis' whole range onto its pull)
        StepFrames(3);
    };
    auto fightFrame = [] { return InGameManager::I()->fightFrame; };

    pull(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    ASSERT_TRUE(room->frozen()) << "the first step freezes the fight";
    pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    int64_t held = fightFrame();
    StepFrames(10);
    EXPECT_EQ(fightFrame(), held) << "a frozen fight stays where it is";
    pull(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    EXPECT_EQ(fightFrame(), held + 1) << "each pull runs one frame";

    pull(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    EXPECT_TRUE(room->director.recording());
    pull(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    EXPECT_FALSE(room->director.recording());

    // Bound to a fight action, the right trigger no longer steps.
    ASSERT_TRUE(sky::Bindings::SetPad("BLOCK", "righttrigger").ok());
    held = fightFrame();
    pull(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    EXPECT_EQ(fightFrame(), held);
    sky::Bindings::SetPad("BLOCK", sky::Bindings::DefaultPad("BLOCK"));
}

// Headless: every key and button that closes the pause screen, held on into the fight. None of
// them (nor a fight button held with them) may act in the fight until it is let go.
TEST_F(BattleTest, NoPressThatClosesThePauseReachesTheFight) {
    struct Close {
        const char* what;
        std::vector<std::pair<std::string, std::string>> held; // source, button
        bool back;
    } closes[] = {
        {"J (attack, and OK in menus)", {{"keyboard", "UI_OK"}, {"keyboard", "ATK"}}, false},
        {"Enter with K held", {{"keyboard", "UI_OK"}, {"keyboard", "KI"}}, false},
        {"pad A", {{"gamepad", "UI_OK"}, {"gamepad", "ATK"}}, false},
        {"pad B (back in menus, teleport in a fight)",
         {{"gamepad", "UI_BACK"}, {"gamepad", "TELEPORT"}},
         true},
        {"Escape with the charge held", {{"keyboard", "CHARGE"}}, true},
    };
    for (const Close& c : closes) {
        SCOPED_TRACE(c.what);
        sky::Ads::RecordConsent(true);
        Boot("player=0,npc=1,map=0,mode=1,difficulty=0");
        ASSERT_GE(StepUntil("fightStart"), 0);
        sky::Input::PressBack();
        StepFrames(20);
        ASSERT_EQ(sky::Time().timeScale, 0);
        size_t from = events.size();
        for (auto& [source, button] : c.held)
            sky::Input::SetButton(source, button, true);
        if (c.back) sky::Input::PressBack();
        StepFrames(15);
        EXPECT_GT(sky::Time().timeScale, 0) << "the pause screen closed";
        std::vector<std::string> states;
        for (size_t i = from; i < events.size(); ++i)
            if (events[i].value("type", "") == "state" && events[i].value("fighter", "") == "player")
                states.push_back(events[i].value("state", ""));
        EXPECT_EQ(states, std::vector<std::string>{});
        for (auto& [source, button] : c.held)
            sky::Input::SetButton(source, button, false);
        StepFrames(2);
    }
}

} // namespace
