// The booster choice before a match: more damage, more health or full energy, each spent from its
// stock for one match; an empty stock is refilled by a video.
#pragma once
#include <array>
#include <vector>

#include "screens/BaseDialog.h"

class BoosterDialog : public BaseDialog {
public:
    std::vector<sky::Text*> BoosterRemainText; // by booster: 0 power, 1 health, 2 energy
    std::vector<sky::Text*> BoosterUseText;
    std::array<bool, 3> mUsed{};
    int boost = 0; // the booster whose video offer is open

    // The stock of booster i in the progress record.
    static int& Stock(int i);

    void Setup(DialogParamsPtr dialogParams) override;
    void UpdateUI();
    void AdsBoost(int boostType);
    void OnNext();
    void OnBack();
    void WatchVideoForBoost(bool completed);

    void BindHandlers(HandlerTable& t) override;
    void Reflect(sky::Fields& f) override;
};
