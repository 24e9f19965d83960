// Picks the game mode and the difficulty, then opens the fighter screen the mode needs.
#pragma once
#include <vector>

#include "foundation/GameDifficulty.h"
#include "foundation/GameMode.h"
#include "platform/UI.h"
#include "screens/View.h"

class SelectModeView : public View {
public:
    sky::Text* LBL_VESK = nullptr;
    sky::Text* LBL_MODE_NAME = nullptr;
    sky::Text* LBL_REWARD = nullptr;
    sky::Text* LBL_DIFFICULT = nullptr;
    sky::Text* LBL_RULE = nullptr;
    std::vector<sky::Button*> BTN_MODES; // indexed by GameMode
    GameMode currentGameMode = GameMode::VERSUS;
    GameDifficulty currentDifficulty = GameDifficulty::EASY;

    static constexpr sky::Color sSelectedColor{1, 0.784f, 0.239f, 1}; // the chosen mode's frame
    static constexpr sky::Color sDimFrame{0.227f, 0.275f, 0.439f, 1};
    static constexpr sky::Color sPlate{0.141f, 0.188f, 0.322f, 1};
    static constexpr sky::Color sSelectedPlate{0.224f, 0.302f, 0.518f, 1};
    // The preference that keeps the mode last started (a GameMode value).
    static constexpr const char* kModeKey = "LastGameMode";

    void Setup(ViewParamsPtr viewParams) override;
    void OnBalanceChanged() override;
    std::string SpokenSummary() const override;
    bool PreWalkIn() override;
    void WalkedIn() override;
    void WalkedOut() override;

    void ShowMode();
    void OnSelectMode(int mode);
    void OnDifficultyChange();
    void OnGo();
    void OnBack();

    void BindHandlers(HandlerTable& t) override;
    void Reflect(sky::Fields& f) override;
};
