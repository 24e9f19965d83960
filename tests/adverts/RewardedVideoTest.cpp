// The advertising side of offers: who hears that videos came or went, and the rewarded-video
// pattern every offer goes through (the daily cap, the ready check, the notice when refused).
#include <gtest/gtest.h>

#include <vector>

#include "adverts/AdsManager.h"
#include "platform/Ads.h"
#include "tests/progress/ProgressEnv.h"

namespace {

// A screen that closes while it is told (it unsubscribes from inside the call) does not keep the
// others from hearing, and hears nothing after.
TEST(Adverts, ASubscriberMayLeaveWhileTheNewsIsGiven) {
    ProgressEnv env;
    AdsManager* ads = AdsManager::I();
    std::vector<bool> first, second;
    int firstId = 0;
    firstId = ads->RegisterAdsAvailableCallback([&](bool a) {
        first.push_back(a);
        ads->UnRegisterAdsAvailableCallback(firstId);
    });
    int secondId = ads->RegisterAdsAvailableCallback([&](bool a) { second.push_back(a); });
    int wallCalls = 0;
    int wallId = ads->RegisterOfferWallCallback([&](bool) { ++wallCalls; });
    ads->OnAdsAvailable(true);
    ads->OnAdsAvailable(false);
    EXPECT_EQ(first, std::vector<bool>{true});
    EXPECT_EQ(second, (std::vector<bool>{true, false}));
    EXPECT_EQ(wallCalls, 0); // the offer wall's news is its own
    ads->OnOfferWallAvailable(true);
    EXPECT_EQ(wallCalls, 1);
    ads->UnRegisterAdsAvailableCallback(secondId);
    ads->UnRegisterOfferWallCallback(wallId);
}

// Refused (cap reached where the offer counts, or no video ready): the player is told and the
// offer's result never comes; offered: the video plays and its completion reaches the offer.
TEST(Adverts, ARewardedVideoIsOfferedOnlyBelowTheCapAndWhenReady) {
    ProgressEnv env;
    int notices = 0;
    AdsManager::SetNotAvailableNotice([&] { ++notices; });
    struct Case {
        bool ready;
        int watchedToday;
        bool checkCap, offered;
    };
    const Case cases[] = {
        {true, 19, true, true},   {true, 20, true, false}, {true, 25, false, true},
        {false, 0, false, false}, {false, 0, true, false},
    };
    for (const Case& c : cases) {
        sky::Ads::Reset();
        if (c.ready) AdsScriptControl({{"consent", true}, {"rewarded", "complete"}});
        PlayerProgress::I()->saveData.rewardVideoView = c.watchedToday;
        const int noticesBefore = notices;
        int results = 0;
        bool completed = false;
        const bool offered = AdsManager::OfferRewardedVideo(c.checkCap, [&](bool done) {
            ++results;
            completed = done;
        });
        for (int i = 0; i < 300 && sky::Ads::IsShowing(); ++i)
            env.engine->Step(1.0f / 30);
        SCOPED_TRACE(testing::Message()
                     << "ready " << c.ready << ", watched " << c.watchedToday << ", cap " << c.checkCap);
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(AdsManager::CanOffer(c.checkCap), c.offered);
        EXPECT_EQ(notices - noticesBefore, c.offered ? 0 : 1);
        EXPECT_EQ(results, c.offered ? 1 : 0);
        EXPECT_EQ(completed, c.offered);
    }
    AdsManager::SetNotAvailableNotice(nullptr);
    sky::Ads::Reset();
}

} // namespace
