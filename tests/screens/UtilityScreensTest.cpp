// Settings switches, the tutorial pages, pause and help, and gift codes through the dialog
// against a local HTTP server.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "battle/InGameManager.h"
#include "battle/MatchSetup.h"
#include "foundation/MoveGuide.h"
#include "foundation/PlayerOptions.h"
#include "platform/Bindings.h"
#include "platform/Engine.h"
#include "platform/Haptics.h"
#include "platform/Http.h"
#include "platform/Prefs.h"
#include "platform/UI.h"
#include "progress/GiftCodes.h"
#include "screens/DialogManager.h"
#include "screens/GiftCodeDialog.h"
#include "screens/HelpView.h"
#include "screens/PauseView.h"
#include "screens/SettingView.h"
#include "screens/TutorialView.h"
#include "tests/fixtures/GiftServer.h"
#include "tests/screens/MenuScreensFixture.h"

namespace {

class UtilityTest : public screenstest::MenuScreensTest {
protected:
    // The gift-code dialog opened from the settings, asking `server`; nullptr when it did not open.
    GiftCodeDialog* OpenGiftDialog(const testing_support::GiftServer& server) {
        GiftCodes::SetBaseUrl(server.base());
        GiftCodes::I()->RegisterSaveData();
        SaveStore::I().Load(true, true);
        auto* v = Show<SettingView>(ViewIndex::SettingView);
        if (!Tap(v->node(), "Panel/BtnGift")) return nullptr;
        return dynamic_cast<GiftCodeDialog*>(DialogManager::CurrentDialog());
    }
};

TEST_F(UtilityTest, SettingsSwitchesAreStoredAndTheClickIsHeardOnlyWithSoundOn) {
    auto* v = Show<SettingView>(ViewIndex::SettingView);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->LBL_SOUND->text, "\u25CF ON");      // a filled mark and green
    EXPECT_EQ(v->LBL_MUSIC->text, "\u25CF ON");      // a filled mark and green
    EXPECT_EQ(v->LBL_VIBRATE->text, "\u25CF LIGHT"); // on, at the light strength
    events.clear();
    ASSERT_TRUE(Tap(v->node(), "Panel/RowSOUND/BtnSound"));
    EXPECT_EQ(v->LBL_SOUND->text, "\u25CB OFF");
    EXPECT_NE(v->LBL_SOUND->color, v->LBL_MUSIC->color) << "off and on look alike";
    EXPECT_EQ(SoundsNamed("CLICK"), 0);
    ASSERT_TRUE(Tap(v->node(), "Panel/RowSOUND/BtnSound"));
    EXPECT_EQ(v->LBL_SOUND->text, "\u25CF ON"); // a filled mark and green
    EXPECT_EQ(SoundsNamed("CLICK"), 1);
    ASSERT_TRUE(Tap(v->node(), "Panel/RowMUSIC/BtnMusic"));
    EXPECT_EQ(v->LBL_MUSIC->text, "\u25CB OFF");
    // Vibration goes light, strong, off, and the haptics follow at once.
    ASSERT_TRUE(Tap(v->node(), "Panel/RowVIBRATION/BtnVibrate"));
    EXPECT_EQ(v->LBL_VIBRATE->text, "\u25CF STRONG");
    EXPECT_EQ(sky::Haptics::CurrentStrength(), sky::Haptics::Strength::Strong);
    ASSERT_TRUE(Tap(v->node(), "Panel/RowVIBRATION/BtnVibrate"));
    EXPECT_EQ(v->LBL_VIBRATE->text, "\u25CB OFF");
    EXPECT_EQ(sky::Haptics::CurrentStrength(), sky::Haptics::Strength::Off);

    // Written to the preference file: a fresh store reads the same switches.
    sky::Prefs::Close();
    sky::Prefs::Open((tmp / "prefs.json").string());
    EXPECT_EQ(sky::Prefs::GetInt("SoundOn", -1), 1);
    EXPECT_EQ(sky::Prefs::GetInt("MusicOn", -1), 0);
    EXPECT_EQ(sky::Prefs::GetInt("VibrateOn", -1), 0);
    EXPECT_EQ(PlayerOptions::Haptics(), sky::Haptics::Strength::Off);
    EXPECT_EQ(sky::Prefs::GetInt("HapticsStrength", -1), 2); // the strength comes back with the switch
    sky::Haptics::SetStrength(sky::Haptics::Strength::Light);
    EXPECT_FALSE(v->BTN_FB->activeSelf()); // no community page is configured
}

TEST_F(UtilityTest, TutorialPagesWrapAtBothEndsAndTheReachedPageIsKept) {
    auto* v = Show<TutorialView>(ViewIndex::TutorialView);
    ASSERT_NE(v, nullptr);
    int pages = v->PageCount();
    ASSERT_EQ(pages, static_cast<int>(MoveGuide::Moves().size()) + 1);
    ASSERT_TRUE(Tap(v->node(), "Nav/BtnPre"));
    EXPECT_EQ(v->currentStep, pages - 1);
    EXPECT_TRUE(v->OBJ_KEYS->activeSelf());
    EXPECT_FALSE(v->OBJ_MOVE->activeSelf());
    EXPECT_EQ(v->LBL_PAGE->text, std::to_string(pages) + " / " + std::to_string(pages));
    ASSERT_TRUE(Tap(v->node(), "Nav/BtnNext"));
    ASSERT_TRUE(Tap(v->node(), "Nav/BtnNext"));
    EXPECT_EQ(v->currentStep, 1);
    InFrame([] { ViewManager::SwitchView(ViewIndex::EmptyView); }, 8);
    v = Show<TutorialView>(ViewIndex::TutorialView);
    EXPECT_EQ(v->currentStep, 1);
    EXPECT_EQ(v->LBL_TITLE->text, MoveGuide::Moves()[1].name);
}

TEST_F(UtilityTest, TutorialAndHelpShowTheKeysInEffectForTheDeviceInHand) {
    sky::Bindings::SetLastDevice(sky::InputDevice::Keyboard);
    ASSERT_TRUE(sky::Bindings::SetKey("ATK", "H").ok());
    auto* v = Show<TutorialView>(ViewIndex::TutorialView);
    ASSERT_NE(v, nullptr);
    v->currentStep = 1; // the combo
    v->ShowStep();
    EXPECT_EQ(v->LBL_INPUT->text, "Press H again and again");
    EXPECT_EQ(v->LBL_DOES->text, MoveGuide::Find("combo")->does);
    // A pad in hand: the page changes without a turn.
    sky::Bindings::SetLastDevice(sky::InputDevice::Gamepad);
    InFrame([] {}, 1);
    EXPECT_EQ(v->LBL_INPUT->text,
              "Press " + sky::Bindings::Prompt("ATK", sky::InputDevice::Gamepad) + " again and again");
    // The last page names the pause and every training key, for the pad too.
    v->currentStep = v->PageCount() - 1;
    v->ShowStep();
    std::vector<std::string> keys;
    for (sky::Text* t : v->keyLines)
        keys.push_back(t->text);
    EXPECT_EQ(keys[0], "PAUSE:  press START");
    EXPECT_EQ(keys[1], "TRAINING: PANEL:  click the right stick");
    sky::Bindings::SetLastDevice(sky::InputDevice::Keyboard);
    v->ShowStep();
    EXPECT_EQ(v->keyLines[0]->text, "PAUSE:  press ESC");
    EXPECT_EQ(v->keyLines[2]->text, "TRAINING: FRAME STEP:  press F, then . for each frame");
    // The help page in a fight reads the same guide, keyboard keys filled in.
    std::vector<std::string> help = HelpView::Lines(sky::InputDevice::Keyboard);
    EXPECT_NE(std::find(help.begin(), help.end(), "ATTACK COMBO: press H again and again"), help.end());
    EXPECT_EQ(help.back(), "PAUSE: press ESC");
    sky::Bindings::ResetToDefaults();

    // PLAY THE GUIDED FIGHT starts the fight that teaches the same moves.
    ASSERT_TRUE(Tap(v->node(), "TopBar/BtnGuided"));
    InFrame([] {}, 30);
    EXPECT_TRUE(MatchSetup::I()->guidedFight);
}

TEST_F(UtilityTest, PauseStopsGameTimeHelpKeepsItStoppedAndResumeRestartsIt) {
    auto* v = Show<PauseView>(ViewIndex::PauseView);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(sky::Time().timeScale, 0);
    InFrame([&] { Tap(v->node(), "Panel/BtnHelp"); }, 8);
    ASSERT_EQ(vm->currentView->viewID, ViewIndex::HelpView);
    EXPECT_EQ(sky::Time().timeScale, 0);
    InFrame([&] { Tap(vm->currentView->node(), "Panel/BtnClose"); }, 8);
    ASSERT_EQ(vm->currentView->viewID, ViewIndex::PauseView);
    EXPECT_EQ(sky::Time().timeScale, 0);
    InFrame([&] { Tap(vm->currentView->node(), "Panel/BtnResume"); }, 8);
    EXPECT_EQ(sky::Time().timeScale, 1);
    EXPECT_EQ(vm->currentView->viewID, ViewIndex::EmptyView);

    // Quitting asks first: no keeps the fight paused, yes leaves it.
    Show<PauseView>(ViewIndex::PauseView);
    InFrame([&] { Tap(vm->currentView->node(), "Panel/BtnExit"); }, 8);
    ASSERT_NE(DialogManager::CurrentDialog(), nullptr);
    EXPECT_EQ(DialogManager::CurrentDialog()->ShownText(),
              "Quit this fight? It ends here, without a reward.");
    InFrame([&] { Tap(DialogManager::CurrentDialog()->node(), "Content/BtnNo"); }, 8);
    EXPECT_EQ(vm->currentView->viewID, ViewIndex::PauseView);
    EXPECT_EQ(sky::Time().timeScale, 0);
    InFrame([&] { Tap(vm->currentView->node(), "Panel/BtnExit"); }, 8);
    InFrame([&] { Tap(DialogManager::CurrentDialog()->node(), "Content/BtnYes"); }, 8);
    EXPECT_EQ(sky::Time().timeScale, 1);
    EXPECT_EQ(vm->currentView->viewID, ViewIndex::EmptyView);
}

using testing_support::GiftServer;

TEST_F(UtilityTest, GiftCodesThroughTheDialogReportEachResultAndEmptyTheField) {
    GiftServer server;
    ASSERT_GT(server.port(), 0) << "the python3 gift server did not start";
    GiftCodes::sTimeoutSeconds = 3;
    auto* d = OpenGiftDialog(server);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->DeviceIDText->text, "User ID: " + GiftCodes::I()->GetShortUDID());

    struct Case {
        const char* code;
        const char* message;
    };
    const Case cases[] = {
        {"NOUDIDAT", "Gift received!"},
        {"NOUDIDAT", "Gift code error: UsedGiftCode."},
        {"SHORT", "Gift code error: Invalid_GiftCode."},
        {"NOTFOUND", "Gift code error: Invalid_GiftCode."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        d->GiftCodeField->text = c.code;
        ASSERT_TRUE(TapDialog("Content/BtnUse"));
        EXPECT_EQ(d->GiftCodeField->text, "");
        for (int i = 0; i < 200 && DialogManager::CurrentDialog() == d; ++i) {
            Steps(1);
            usleep(5000);
        }
        EXPECT_EQ(TopText(), c.message);
        DialogManager::Hide(); // the message; the gift dialog stays
        ASSERT_EQ(DialogManager::CurrentDialog(), d);
    }
    EXPECT_EQ(PlayerProgress::I()->diamond(), 3);
    ASSERT_TRUE(TapDialog("Content/BtnClose"));
    EXPECT_EQ(DialogManager::CurrentDialog(), nullptr);
    GiftCodes::sTimeoutSeconds = sky::Http::kDefaultTimeoutSeconds;
    GiftCodes::SetBaseUrl("");
}

TEST_F(UtilityTest, TheCodeFieldTakesWhatIsTypedAndAWrongLengthSendsNothing) {
    GiftServer server;
    ASSERT_GT(server.port(), 0) << "the python3 gift server did not start";
    auto* d = OpenGiftDialog(server);
    ASSERT_NE(d, nullptr);
    // The field has the keyboard as the dialog opens; nine typed characters stay nine.
    ASSERT_EQ(sky::UI::FocusedTextInput(), d->GiftCodeField);
    sky::UI::TextEntered("GOODCODE9");
    EXPECT_EQ(d->GiftCodeField->text, "GOODCODE9");
    ASSERT_TRUE(TapDialog("Content/BtnUse"));
    Steps(2);
    EXPECT_EQ(TopText(), "Gift code error: Invalid_GiftCode.");
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_EQ(PlayerProgress::I()->diamond(), 0);
    // A paste far longer than any code is cut at the field's bound, and is refused all the same.
    DialogManager::Hide();
    sky::UI::Focus(d->GiftCodeField);
    sky::UI::TextEntered(std::string(200, 'A'));
    EXPECT_EQ(d->GiftCodeField->text.size(), 16u);
    GiftCodes::SetBaseUrl("");
}

} // namespace

namespace {
// The on-screen keys type what a pad or a touch picks: letters in either case, digits, delete,
// and nothing past the field's limit.
TEST_F(UtilityTest, TheOnScreenKeysTypeTheCode) {
    GiftServer server;
    auto* d = OpenGiftDialog(server);
    ASSERT_NE(d, nullptr);
    d->GiftCodeField->text.clear();
    auto key = [&](const std::string& name) { ASSERT_TRUE(TapDialog("Content/Keys/" + name)) << name; };
    for (const char* k : {"Key10", "Key36", "Key11", "Key0", "Key37", "Key9", "Key36", "Key12"})
        key(k); // A, small letters, b, 1, delete, 0, capitals, C
    EXPECT_EQ(d->GiftCodeField->text, "Ab0C");
    for (int i = 0; i < 20; ++i)
        key("Key20");
    EXPECT_EQ(d->GiftCodeField->text.size(), size_t(d->GiftCodeField->characterLimit));
}
} // namespace
