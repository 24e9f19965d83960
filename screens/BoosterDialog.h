// The booster choice before a match: more damage, more health or full energy, each spent from its
// stock for one match; an empty stock is refilled by a video. The player may choose not to be asked.
#pragma once
#include <array>
#include <vector>

#include "screens/BaseDialog.h"

class BoosterDialog : public BaseDialog {
public:
    std::vector<sky::Text*> BoosterRemainText; // by booster: 0 power, 1 health, 2 energy
    std::vector<sky::Text*> BoosterUseText;
    std::array<bool, 3> used{};
    sky::Text* LBL_ASK = nullptr; // "ASK BEFORE EVERY FIGHT: ON"
    // The player's choice: with it off the dialog is skipped while every stock is empty (there
    // is nothing to spend); a booster in stock still brings it up, so it can be spent or the
    // choice turned back on.
    static constexpr const char* kAskKey = "BoosterAskEveryFight";
    static bool ShouldAsk();
    // The match without the dialog: no booster.
    static void StartWithoutBoosters();
    void OnAskToggle();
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
