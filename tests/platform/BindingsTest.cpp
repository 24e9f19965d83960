// Key bindings: saved and read back, conflicts and reserved keys refused with nothing changed, a
// damaged file keeps the defaults for what is bad, and prompts follow the table in effect.
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bindings.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "tests/TempHome.h"

namespace {

class BindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky::Log::SetConsole(false);
        temp_.emplace("bindings");
        dir = temp_->path();
        path = (dir / "bindings.json").string();
        sky::Bindings::Load(path);
    }
    void TearDown() override {
        sky::Files::Flush();
        sky::Bindings::Load("");
        temp_.reset();
        sky::Log::SetConsole(true);
    }
    void Write(const std::string& text) { std::ofstream(path) << text; }
    std::filesystem::path dir;
    std::optional<TempDir> temp_;
    std::string path;
};

TEST_F(BindingsTest, DefaultsAreTheKeysTheGameHasAlwaysUsed) {
    EXPECT_EQ(sky::Bindings::Key("ATK"), "J");
    EXPECT_EQ(sky::Bindings::Key("KI"), "K");
    EXPECT_EQ(sky::Bindings::Key("TELEPORT"), "L");
    EXPECT_EQ(sky::Bindings::Key("BLOCK"), "U");
    EXPECT_EQ(sky::Bindings::Key("CHARGE"), "I");
    EXPECT_EQ(sky::Bindings::Pad("BLOCK"), "rightshoulder");
}

TEST_F(BindingsTest, ARemapIsSavedAndReadBack) {
    ASSERT_TRUE(sky::Bindings::SetKey("ATK", "H").ok());
    ASSERT_TRUE(sky::Bindings::SetPad("KI", "righttrigger").ok());
    ASSERT_TRUE(sky::Bindings::Save());
    sky::Bindings::ResetToDefaults();
    EXPECT_EQ(sky::Bindings::Key("ATK"), "J");
    sky::Bindings::Load(path);
    EXPECT_EQ(sky::Bindings::Key("ATK"), "H");
    EXPECT_EQ(sky::Bindings::Pad("KI"), "righttrigger");
    EXPECT_EQ(sky::Bindings::Prompt("ATK", sky::InputDevice::Keyboard), "H");
    EXPECT_EQ(sky::Bindings::Prompt("KI", sky::InputDevice::Gamepad), "RT");
    EXPECT_EQ(sky::Bindings::Format("ATK ({ATK}), pad {PAD_ATK}", sky::InputDevice::Keyboard),
              "ATK (H), pad A");
}

TEST_F(BindingsTest, ConflictsAndReservedKeysAreRefusedAndChangeNothing) {
    struct Case {
        const char* action;
        const char* key;
        bool pad;
    } refused[] = {
        {"ATK", "K", false},      // KI has it
        {"ATK", "Escape", false}, // the back key
        {"UP", "Up", false},      // the menus' arrows
        {"ATK", "Return", false}, // Enter presses menu buttons
        {"ATK", "F11", false},    // fullscreen
        {"NOPE", "H", false},     // no such action
        {"KI", "a", true},        // ATK has it
        {"KI", "start", true},    // Start pauses
        {"UP", "x", true},        // movement stays on the stick
    };
    for (const Case& c : refused) {
        std::string before = sky::Bindings::ToJson().dump();
        auto r = c.pad ? sky::Bindings::SetPad(c.action, c.key) : sky::Bindings::SetKey(c.action, c.key);
        EXPECT_FALSE(r.ok()) << c.action << " <- " << c.key;
        EXPECT_EQ(sky::Bindings::ToJson().dump(), before) << c.action << " <- " << c.key;
    }
    // The same key for the same action is no conflict.
    EXPECT_TRUE(sky::Bindings::SetKey("ATK", "J").ok());
}

TEST_F(BindingsTest, ASwapMadeInStepsReadsBackAsSaved) {
    // ATK and KI trade keys through a third one, as a player does on the controls screen.
    ASSERT_TRUE(sky::Bindings::SetKey("ATK", "H").ok());
    ASSERT_TRUE(sky::Bindings::SetKey("KI", "J").ok());
    ASSERT_TRUE(sky::Bindings::SetKey("ATK", "K").ok());
    EXPECT_FALSE(sky::Bindings::SetPad("ATK", "leftshoulder").ok()); // SCREEN_TAP has it
    ASSERT_TRUE(sky::Bindings::Save());
    sky::Bindings::Load(path);
    EXPECT_EQ(sky::Bindings::Key("ATK"), "K");
    EXPECT_EQ(sky::Bindings::Key("KI"), "J");
    // A file entry that takes the default of an action it leaves alone gives way; the rest stays.
    Write(R"({"keyboard": {"BLOCK": "I", "TELEPORT": "O"}})");
    sky::Bindings::Load(path);
    EXPECT_EQ(sky::Bindings::Key("BLOCK"), "U");
    EXPECT_EQ(sky::Bindings::Key("CHARGE"), "I");
    EXPECT_EQ(sky::Bindings::Key("TELEPORT"), "O");
}

// Which pad plays for player 1 when two people fight: saved with the table, read back, put back
// by the reset, and anything but 1 or 2 in the file keeps the first pad player 1's.
TEST_F(BindingsTest, WhichPadPlaysForPlayerOneIsSavedResetAndCheckedOnLoad) {
    sky::Bindings::SetFirstPadPlayer(2);
    ASSERT_TRUE(sky::Bindings::Save());
    sky::Files::Flush();
    sky::Bindings::Load(path);
    EXPECT_EQ(sky::Bindings::FirstPadPlayer(), 2);
    sky::Bindings::ResetToDefaults();
    EXPECT_EQ(sky::Bindings::FirstPadPlayer(), 1);
    const std::pair<const char*, int> files[] = {{R"({"players": {"firstPad": 2}})", 2},
                                                 {R"({"Players": {"firstPad": 2}})", 2},
                                                 {R"({"players": {"firstPad": 3}})", 1},
                                                 {R"({"players": {"firstPad": "2"}})", 1},
                                                 {R"({"players": 2})", 1},
                                                 {R"({"keyboard": {"ATK": "H"}})", 1}};
    for (auto [text, first] : files) {
        SCOPED_TRACE(text);
        sky::Bindings::SetFirstPadPlayer(2);
        Write(text);
        sky::Bindings::Load(path);
        EXPECT_EQ(sky::Bindings::FirstPadPlayer(), first);
    }
}

TEST_F(BindingsTest, ABadFileKeepsTheDefaultsForWhatIsBad) {
    Write(R"({"keyboard": {"ATK": "H", "KI": "H", "BLOCK": 7, "CHARGE": "Escape"}, "gamepad": []})");
    sky::Bindings::Load(path);
    EXPECT_EQ(sky::Bindings::Key("ATK"), "H");
    EXPECT_EQ(sky::Bindings::Key("KI"), "K"); // H was taken by then
    EXPECT_EQ(sky::Bindings::Key("BLOCK"), "U");
    EXPECT_EQ(sky::Bindings::Key("CHARGE"), "I");
    EXPECT_EQ(sky::Bindings::Pad("ATK"), "a");
    Write("not json");
    sky::Bindings::Load(path);
    EXPECT_EQ(sky::Bindings::Key("ATK"), "J");
}

// A file edited by hand: names in any case are the names the game knows, and a section it does
// not know (a typo) is named in a warning instead of leaving every key at its default unsaid.
TEST_F(BindingsTest, NamesAreReadWhateverTheirCaseAndUnknownSectionsAreWarnedAbout) {
    std::vector<std::string> warnings;
    int sink = sky::Log::AddSink([&](sky::LogLevel level, const std::string& m) {
        if (level == sky::LogLevel::Warning) warnings.push_back(m);
    });
    Write(R"({"Keyboard": {"atk": "h", "Ki": "left shift", "block": "o", "CHARGE": "keypad +"},
              "GAMEPAD": {"ki": "RightTrigger"}, "keybaord": {"ATK": "G"}})");
    sky::Bindings::Load(path);
    sky::Log::RemoveSink(sink);
    EXPECT_EQ(sky::Bindings::Key("ATK"), "H");
    EXPECT_EQ(sky::Bindings::Key("KI"), "Left Shift");
    EXPECT_EQ(sky::Bindings::Key("BLOCK"), "O");
    EXPECT_EQ(sky::Bindings::Key("CHARGE"), "Keypad +");
    EXPECT_EQ(sky::Bindings::Pad("KI"), "righttrigger");
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.front().find("\"keybaord\""), std::string::npos) << warnings.front();
}

// The struggle's push is SCREEN_TAP in the game and "SCREEN_TAB" in what was stored before: a
// bindings file, a layout's button and an injected frame with that name still reach it, and the
// file is written with it, so older builds read the file too.
TEST_F(BindingsTest, TheStruggleButtonIsReadAndWrittenUnderItsStoredName) {
    Write(R"({"keyboard": {"screen_tab": "O", "P2_SCREEN_TAB": "Keypad 9"}})");
    sky::Bindings::Load(path);
    EXPECT_EQ(sky::Bindings::Key("SCREEN_TAP"), "O");
    EXPECT_EQ(sky::Bindings::Key("P2_SCREEN_TAP"), "Keypad 9");
    EXPECT_EQ(sky::Bindings::Prompt("SCREEN_TAB", sky::InputDevice::Keyboard), "O");
    const nlohmann::json saved = sky::Bindings::ToJson();
    EXPECT_EQ(saved["keyboard"].value("SCREEN_TAB", ""), "O") << saved.dump();
    EXPECT_FALSE(saved["keyboard"].contains("SCREEN_TAP")) << saved.dump();

    sky::Input::Reset();
    EXPECT_TRUE(sky::Input::IsButtonName("SCREEN_TAB"));
    sky::Input::SetButton("layout", "SCREEN_TAB", true);
    sky::Input::Sample();
    EXPECT_TRUE(sky::Input::GetButtonDown("SCREEN_TAP"));
    sky::Input::InjectFrame(sky::InputFrame{{}, {{"P2_SCREEN_TAB", true}}});
    sky::Input::Sample();
    EXPECT_TRUE(sky::Input::GetButton("P2_SCREEN_TAP"));
    EXPECT_FALSE(sky::Input::GetButton("SCREEN_TAP"));
    sky::Input::Reset();
}

// Labels name a key as the player's layout prints it; play keeps the stored place.
TEST_F(BindingsTest, LabelsFollowTheKeyboardLayout) {
    std::map<std::string, std::string> azerty = {{"W", "Z"}, {"A", "Q"}, {"Q", "A"}, {"Z", "W"}, {";", "M"}};
    sky::Bindings::SetKeyNamer([&](const std::string& k) {
        auto it = azerty.find(k);
        return it == azerty.end() ? k : it->second;
    });
    EXPECT_EQ(sky::Bindings::Prompt("MOVE", sky::InputDevice::Keyboard), "Z Q S D / arrows");
    EXPECT_EQ(sky::Bindings::Key("UP"), "W") << "the stored key is still the place on the keyboard";
    ASSERT_TRUE(sky::Bindings::SetKey("ATK", ";").ok());
    EXPECT_EQ(sky::Bindings::Format("ATK ({ATK})", sky::InputDevice::Keyboard), "ATK (M)");
    auto refused = sky::Bindings::SetKey("KI", "W");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "\"Z\" is already used by UP") << "a refusal names the key as it is labelled";
    sky::Bindings::SetKeyNamer(nullptr);
    EXPECT_EQ(sky::Bindings::Prompt("MOVE", sky::InputDevice::Keyboard), "W A S D / arrows");
}

} // namespace
