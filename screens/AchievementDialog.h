// Progress of the lifetime video count toward the video-priced fighters, out of 30.
#pragma once
#include "screens/BaseDialog.h"

class AchievementDialog : public BaseDialog {
public:
    static constexpr int kGoal = 30;
    sky::Text* CurrentAdsWatched = nullptr;
    sky::Image* ProgressBar = nullptr;

    void Setup(DialogParamsPtr dialogParams) override;
    std::string ShownText() const override;
    void OnBack();

    void BindHandlers(HandlerTable& t) override;
    void Reflect(sky::Fields& f) override;
};
