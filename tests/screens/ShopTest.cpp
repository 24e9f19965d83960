// The fighter shop through its layout: what each price type costs, what the tiles show, and the
// fighters unlocked by videos.
#include <gtest/gtest.h>

#include "screens/ShopView.h"
#include "tests/screens/MenuScreensFixture.h"

namespace {

// Opens the shop on a fixed roster and a prepared save, taps tiles and dialogs as a player would,
// then checks texts, tile parts and saved progress. SetUp fixes the roster and the owned fighters;
// a test then writes the balances or video counts it needs before Show, because some results come
// from opening the shop alone. Tiles are looked up by the name they display. The same tile
// pointers are read again after a purchase or a video, so the open view has to update its tiles in
// place.
class ShopTest : public screenstest::MenuScreensTest {
protected:
    void SetUp() override {
        MenuScreensTest::SetUp();
        // The number is a price in the unit of the type beside it: 300 is Vesk for GRUNDAL but
        // diamonds for ZEPHRA, and 5 is a count of videos for TOLMIR. The tile test expects
        // exactly these eleven entries.
        SetFighters(
            {Fighter("KAIREN", 0, CurrencyType::VESKE), Fighter("SORA", -1, CurrencyType::VESKE),
             Fighter("GRUNDAL", 300, CurrencyType::VESKE), Fighter("LYSSA", 500, CurrencyType::VESKE),
             Fighter("ZEPHRA", 300, CurrencyType::DIAMOND), Fighter("TOLMIR", 5, CurrencyType::DIRECT_ADS),
             Fighter("BLUE MORVAK", 2, CurrencyType::DIRECT_ADS), Fighter("KHORVASH", 3, CurrencyType::ADS),
             Fighter("Boss15", -1, CurrencyType::NOEL_GIFT), Fighter("ASHKA", 1, CurrencyType::COMMING_SOON),
             Fighter("VORTEM", 0, CurrencyType::COMMING_SOON)});
        // Assigned, not appended, so a test starts with exactly two owned fighters.
        PlayerProgress::I()->saveData.unlockCharacter = {"KAIREN", "SORA"};
    }
    // Compares the visible label, not an id, and skips tiles without one; the result is null when
    // no tile matches.
    ShopItem* Tile(ShopView* v, const std::string& name) {
        for (ShopItem* t : v->shopItemList)
            if (t->LBL_NAME && t->LBL_NAME->text == name) return t;
        return nullptr;
    }
    // A null node counts as not shown, so false does not tell a missing part from a hidden one.
    static bool Shown(sky::Node* n) { return n && n->activeSelf(); }
};

TEST_F(ShopTest, CurrencyFightersCostTheirPriceInTheirCurrencyAndOnlyTheTappedOneIsBought) {
    struct Case {
        const char* fighter;
        int vesk, diamond;
        bool bought;
        int veskAfter, diamondAfter;
        const char* price;
        const char* shortfall;
    };
    // The rows sit on the price boundary: 299 of 300 is refused with 1 missing, while exactly 300
    // buys and leaves 0. The refused rows hold plenty of the other currency, which must not help.
    // LYSSA leaves change, 800 - 500 = 300.
    const Case cases[] = {
        {"GRUNDAL", 299, 1000, false, 299, 1000, "300 Vesk",
         "GRUNDAL costs 300 Vesk. You have 299 Vesk: 1 Vesk more needed."},
        {"GRUNDAL", 300, 0, true, 0, 0, "300 Vesk", ""},
        {"ZEPHRA", 5000, 299, false, 5000, 299, "300 diamonds",
         "ZEPHRA costs 300 diamonds. You have 299 diamonds: 1 diamond more needed."},
        {"ZEPHRA", 0, 300, true, 0, 0, "300 diamonds", ""},
        {"LYSSA", 800, 0, true, 300, 0, "500 Vesk", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fighter) + " with " + std::to_string(c.vesk) + " Vesk, " +
                     std::to_string(c.diamond) + " diamonds");
        PlayerProgress* dm = PlayerProgress::I();
        // A purchase in an earlier row stays in the save, so the owned list is reset here;
        // otherwise the count of 2 or 3 below would be off.
        dm->saveData.unlockCharacter = {"KAIREN", "SORA"};
        dm->saveData.vesk = c.vesk;
        dm->saveData.diamond = c.diamond;
        auto* v = Show<ShopView>(ViewIndex::ShopView);
        ASSERT_NE(v, nullptr);
        ShopItem* tile = Tile(v, c.fighter);
        ASSERT_NE(tile, nullptr);
        ASSERT_TRUE(tile->BTN_UNLOCK->Click());
        if (c.bought) {
            EXPECT_EQ(TopText(), std::string("Buy ") + c.fighter + " for " + c.price + "?");
            ASSERT_TRUE(TapDialog("Content/BtnYes"));
            EXPECT_EQ(TopText(), std::string("You have unlocked ") + c.fighter + ".");
        } else {
            // Nothing is asked of a player who cannot pay: the price and what is missing.
            EXPECT_EQ(TopText(), c.shortfall);
            // A failed tap on the yes button shows that no confirmation was opened.
            EXPECT_FALSE(TapDialog("Content/BtnYes"));
        }
        EXPECT_EQ(dm->vesk(), c.veskAfter);
        EXPECT_EQ(dm->diamond(), c.diamondAfter);
        EXPECT_EQ(dm->IsUnlockCharacter(c.fighter), c.bought);
        EXPECT_EQ(dm->saveData.unlockCharacter.size(), c.bought ? 3u : 2u); // nobody else
        EXPECT_EQ(Shown(tile->OBJ_UNLOCKED), c.bought);
        // The Vesk label is checked for diamond purchases too, where it must keep its amount.
        EXPECT_EQ(v->veske->text, std::to_string(c.veskAfter));
        CloseAllDialogs();
        // Leaves the shop so that the next row opens it afresh with its own balances.
        InFrame([] { ViewManager::SwitchView(ViewIndex::EmptyView); }, 8);
    }
}

TEST_F(ShopTest, DecliningTheConfirmationSpendsNothing) {
    // More than GRUNDAL's 300, so the confirmation with its no button comes up instead of the
    // shortfall message.
    PlayerProgress::I()->saveData.vesk = 1000;
    auto* v = Show<ShopView>(ViewIndex::ShopView);
    ASSERT_TRUE(Tile(v, "GRUNDAL")->BTN_UNLOCK->Click());
    ASSERT_TRUE(TapDialog("Content/BtnNo"));
    EXPECT_EQ(PlayerProgress::I()->vesk(), 1000);
    EXPECT_FALSE(PlayerProgress::I()->IsUnlockCharacter("GRUNDAL"));
}

TEST_F(ShopTest, TilesShowOwnedGiftAnnouncedAndVideoPrices) {
    PlayerProgress::I()->saveData.tolmirAdsWatched = 4;
    auto* v = Show<ShopView>(ViewIndex::ShopView);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->shopItemList.size(), 11u); // every fighter, the free KAIREN the player owns too
    ShopItem* kairen = Tile(v, "KAIREN");
    ASSERT_NE(kairen, nullptr);
    EXPECT_TRUE(Shown(kairen->OBJ_UNLOCKED));

    ShopItem* sora = Tile(v, "SORA");
    EXPECT_TRUE(Shown(sora->OBJ_UNLOCKED));
    EXPECT_FALSE(Shown(sora->BTN_UNLOCK->node()));
    ShopItem* gift = Tile(v, "Boss15");
    EXPECT_TRUE(Shown(gift->OBJ_GOTOSTORE));
    EXPECT_EQ(gift->LBL_GOTOSTORE->text, "NOEL GIFT\nClaim it on the menu");
    ShopItem* soon = Tile(v, "ASHKA");
    // Owned and announced fighters share this part of the tile; only its label tells them apart.
    EXPECT_TRUE(Shown(soon->OBJ_UNLOCKED));
    EXPECT_EQ(soon->LBL_UNLOCKED->text, "COMING SOON");
    ShopItem* unpriced = Tile(v, "VORTEM"); // announced without a price: listed all the same
    ASSERT_NE(unpriced, nullptr);
    EXPECT_EQ(unpriced->LBL_UNLOCKED->text, "COMING SOON");
    EXPECT_FALSE(Shown(unpriced->BTN_UNLOCK->node()));
    ShopItem* tolmir = Tile(v, "TOLMIR");
    EXPECT_EQ(tolmir->VIEWADS->text, "4/5 videos\nto unlock");
    // A price in videos is written in VIEWADS, so the currency label stays hidden.
    EXPECT_FALSE(Shown(tolmir->LBL_PRICE->node()));
    EXPECT_EQ(Tile(v, "KHORVASH")->VIEWADS->text, "3 videos in all\nto unlock");
    EXPECT_EQ(Tile(v, "ZEPHRA")->LBL_PRICE->text, "x300");
    EXPECT_TRUE(Shown(Tile(v, "ZEPHRA")->IMG_DIAMOND));
    EXPECT_FALSE(Shown(Tile(v, "ZEPHRA")->IMG_VESKE));
    // The lifetime-video fighter's button shows how far the player is.
    ASSERT_TRUE(Tile(v, "KHORVASH")->BTN_UNLOCK->Click());
    EXPECT_EQ(DialogManager::CurrentDialog()->dialogID, DialogIndex::AchievementDialog);
}

TEST_F(ShopTest, OpeningTheShopUnlocksALifetimeVideoFighterWhoseCountIsReached) {
    // Equal to KHORVASH's price of 3. Nothing is tapped in this test, so the unlock and its
    // message come from opening the shop.
    PlayerProgress::I()->saveData.totalAdsWatched = 3;
    auto* v = Show<ShopView>(ViewIndex::ShopView);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(PlayerProgress::I()->IsUnlockCharacter("KHORVASH"));
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the name open.
    EXPECT_EQ(TopText().rfind("You have unlocked ", 0), 0u) << TopText();
    EXPECT_TRUE(Shown(Tile(v, "KHORVASH")->OBJ_UNLOCKED));
}

TEST_F(ShopTest, PerFighterVideosUnlockEachFighterAtItsOwnPrice) {
    PlayerProgress* dm = PlayerProgress::I();
    // One video short of TOLMIR's five, so a single completed one unlocks him.
    dm->saveData.tolmirAdsWatched = 4;
    auto* v = Show<ShopView>(ViewIndex::ShopView);
    ShopItem* tolmir = Tile(v, "TOLMIR");
    ShopItem* morvak = Tile(v, "BLUE MORVAK");

    Videos("skip"); // closed early: nothing counts
    ASSERT_TRUE(morvak->BTN_UNLOCK->Click());
    FinishAdvert();
    EXPECT_EQ(dm->saveData.blueMorvakAdsWatched, 0);

    Videos("complete");
    ASSERT_TRUE(morvak->BTN_UNLOCK->Click());
    FinishAdvert();
    EXPECT_EQ(dm->saveData.blueMorvakAdsWatched, 1);
    EXPECT_EQ(morvak->VIEWADS->text, "1/2 videos\nto unlock");
    EXPECT_FALSE(dm->IsUnlockCharacter("BLUE MORVAK"));

    ASSERT_TRUE(tolmir->BTN_UNLOCK->Click());
    FinishAdvert();
    EXPECT_TRUE(dm->IsUnlockCharacter("TOLMIR"));
    EXPECT_EQ(TopText().rfind("You have unlocked ", 0), 0u) << TopText();
    EXPECT_TRUE(Shown(tolmir->OBJ_UNLOCKED));
    // TOLMIR's video adds nothing to this fighter, who stays at 1 of 2.
    EXPECT_FALSE(dm->IsUnlockCharacter("BLUE MORVAK"));
    // One completed video for each of the two fighters; the skipped one is not in the total.
    EXPECT_EQ(dm->saveData.totalAdsWatched, 2); // each watched video counts once
    // Clears the unlock message so that the next tap meets the shop and not a dialog.
    CloseAllDialogs();
    ASSERT_TRUE(morvak->BTN_UNLOCK->Click());
    FinishAdvert();
    EXPECT_TRUE(dm->IsUnlockCharacter("BLUE MORVAK"));
}

} // namespace
