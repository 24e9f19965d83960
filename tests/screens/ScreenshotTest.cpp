// The result screen drawn by the software renderer, as a smoke test of layout and drawing: the
// picture is written and is not one flat colour. Set SKYCLASH_SCREENSHOT_DIR to keep the files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "battle/MatchSetup.h"
#include "platform/Bindings.h"
#include "screens/ViewManager.h"
#include "tests/screens/ScreensFixture.h"

namespace {

class ScreenshotTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        Start(true, true);
        LoadSmallTables();
        sky::Ads::RecordConsent(true); // the consent panel would cover the screen
        auto scene = sky::Assets::LoadJson("Scenes/MainScene");
        ASSERT_TRUE(scene.ok()) << scene.error();
        for (auto& root : (*scene.value())["roots"])
            ASSERT_TRUE(sky::Assets::InstantiateJson(root, "MainScene").ok());
        Steps(3);
    }
    std::string Shoot(ViewIndex view, const std::string& name, int frames = 12) {
        InFrame([view] { ViewManager::SwitchView(view); }, frames);
        const char* keep = std::getenv("SKYCLASH_SCREENSHOT_DIR");
        std::filesystem::path out =
            keep ? std::filesystem::path(keep) / (name + ".png") : tmp / (name + ".png");
        engine->backend()->RequestScreenshot(sky::Time().frameCount + 1, out.string());
        Steps(2);
        return out.string();
    }
};

TEST_F(ScreenshotTest, FaceOffAndResultScreensRender) {
    MatchSetup::I()->player = 1;
    MatchSetup::I()->npc = 4;
    MatchSetup::I()->map = 2;
    std::string faceOff = Shoot(ViewIndex::PrepareFightView, "faceoff", 70); // both have slid in
    ASSERT_TRUE(std::filesystem::exists(faceOff));
    EXPECT_GT(std::filesystem::file_size(faceOff), 2000u);

    MatchSetup* gm = MatchSetup::I();
    gm->isWin = true;
    gm->isPerfectWin = true;
    gm->gameMode = GameMode::ARCADE;
    PlayerProgress::I()->saveData.ratingCounter = 12;
    PlayerProgress::I()->saveData.vesk = 340;
    std::string file = Shoot(ViewIndex::RewardView, "result");
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_GT(std::filesystem::file_size(file), 2000u); // a flat picture compresses to far less
}

// The help page as a player with a French keyboard reads it: the keys in the places of W A S D
// are labelled as that layout prints them (the window backend asks SDL for the layout's names;
// here the same lookup is given by hand).
TEST_F(ScreenshotTest, TheHelpPageNamesTheKeysAsTheKeyboardLayoutDoes) {
    const std::map<std::string, std::string> azerty = {
        {"W", "Z"}, {"A", "Q"}, {"Q", "A"}, {"Z", "W"}, {";", "M"}};
    sky::Bindings::SetKeyNamer([&azerty](const std::string& key) {
        auto it = azerty.find(key);
        return it == azerty.end() ? key : it->second;
    });
    sky::Bindings::SetLastDevice(sky::InputDevice::Keyboard); // the page shows the device in hand
    std::string file = Shoot(ViewIndex::HelpView, "help-azerty");
    std::string move;
    engine->ForEachNode([&move](sky::Node* n) {
        if (auto* t = n->GetComponent<sky::Text>(); t && t->text.rfind("MOVE AND FLY:", 0) == 0)
            move = t->text;
        return move.empty();
    });
    sky::Bindings::SetKeyNamer(nullptr);
    EXPECT_NE(move.find("Z Q S D"), std::string::npos) << move;
    EXPECT_TRUE(std::filesystem::exists(file));
}

} // namespace
