// The menu's managers over the game's own layouts, a small fighter and mission table, and helpers
// to tap through dialogs and let adverts run to their end.
#pragma once
#include "foundation/ConfigDailyMission.h"
#include "foundation/ConfigFighter.h"
#include "platform/Ads.h"
#include "progress/SaveStore.h"
#include "screens/DialogManager.h"
#include "screens/ViewManager.h"
#include "tests/screens/ScreensFixture.h"

namespace screenstest {

// Starts the engine, puts the view and dialog managers on nodes of their own and swaps in a
// three-row mission table, so that expected rewards are fixed numbers. Derived fixtures call this
// SetUp first and then add their panel or fighters. Tests open a view or dialog, tap it by node
// path and step frames until the advert is over.
class MenuScreensTest : public ScreensTest {
protected:
    void SetUp() override {
        Start(true);
        vm = engine->CreateNode("Views")->AddComponent<ViewManager>();
        engine->CreateNode("Dialogs")->AddComponent<DialogManager>();
        vm->currentViewIndex = ViewIndex::EmptyView;
        Steps(3);
        auto missions = std::make_shared<ConfigDailyMission>();
        // Each row is id, text, target, reward and currency. The ids skip 3, so a row's position
        // is not its id.
        missions->records = {{1, "Fight 3 VERSUS matches", 3, 20, CurrencyType::VESKE},
                             {2, "Fight 3 ARCADE matches", 3, 50, CurrencyType::VESKE},
                             {4, "Watch 3 videos", 3, 5, CurrencyType::DIAMOND}};
        ConfigTables::configDailyMission = missions;
    }
    void TearDown() override {
        SaveStore::I().mandatoryGroup.clear();
        SaveStore::I().optionalGroup.clear();
        ScreensTest::TearDown();
    }
    static ConfigFighterRecord Fighter(const char* name, int price, CurrencyType type) {
        ConfigFighterRecord r;
        r.name = name;
        r.skin_name = std::string(name) + "_0";
        r.image = "none";
        r.level_data = "L0";
        r.unlock_price = price;
        r.price_type = type;
        return r;
    }
    static void SetFighters(std::vector<ConfigFighterRecord> records) {
        auto t = std::make_shared<ConfigFighter>();
        t->records = std::move(records);
        ConfigTables::configFighter = t;
    }
    template <class T> T* Show(ViewIndex v) {
        // The switch runs inside a frame; the result is null when the current view is not a T.
        InFrame([v] { ViewManager::SwitchView(v); }, 8);
        return dynamic_cast<T*>(vm->currentView);
    }
    static std::string TopText() {
        BaseDialog* d = DialogManager::CurrentDialog();
        return d ? d->ShownText() : std::string("<no dialog>");
    }
    // Taps a button of the top dialog ("Content/BtnYes").
    static bool TapDialog(const std::string& path) {
        BaseDialog* d = DialogManager::CurrentDialog();
        return d && Tap(d->node(), path);
    }
    static void CloseAllDialogs() {
        // No frames are stepped here, so the loop ends only because Hide takes the current dialog
        // away at once.
        while (DialogManager::CurrentDialog())
            DialogManager::Hide();
    }
    static void Videos(const char* behaviour) {
        AdsScriptControl({{"consent", true}, {"rewarded", behaviour}});
    }
    void FinishAdvert() {
        // The cap of 300 frames turns a stuck advert into a failure instead of a hang. The
        // assertion leaves only this helper, so the calling test carries on.
        for (int i = 0; i < 300 && sky::Ads::IsShowing(); ++i)
            Steps(1);
        ASSERT_FALSE(sky::Ads::IsShowing());
    }
    int SoundsNamed(const std::string& name) const {
        int n = 0;
        for (auto& e : EventsOf("sound"))
            n += e.value("name", "") == name;
        return n;
    }
    ViewManager* vm = nullptr;
};

} // namespace screenstest
