// The result screen drawn by the software renderer, as a smoke test of layout and drawing: the
// picture is written and is not one flat colour. Set SKYCLASH_SCREENSHOT_DIR to keep the files.
#include <gtest/gtest.h>

#include <cstdlib>

#include "battle/GameManager.h"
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
    GameManager::I()->player = 1;
    GameManager::I()->npc = 4;
    GameManager::I()->map = 2;
    std::string faceOff = Shoot(ViewIndex::PrepareFightView, "faceoff", 70); // both have slid in
    ASSERT_TRUE(std::filesystem::exists(faceOff));
    EXPECT_GT(std::filesystem::file_size(faceOff), 2000u);

    GameManager* gm = GameManager::I();
    gm->isWin = true;
    gm->isPerfectWin = true;
    gm->gameMode = GameMode::ARCADE;
    DataManager::I()->saveData.ratingCounter = 12;
    DataManager::I()->saveData.vesk = 340;
    std::string file = Shoot(ViewIndex::RewardView, "result");
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_GT(std::filesystem::file_size(file), 2000u); // a flat picture compresses to far less
}

} // namespace
