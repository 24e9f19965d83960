/*
 * Lets the player choose a mode and a difficulty and passes both to MatchSetup before the next
 * screen opens. Setup restores the two choices, the handlers change them, and every change ends in
 * ShowMode, which redraws the labels and the mode buttons from the two current fields. The
 * difficulty is saved as soon as it changes, the mode only in OnGo, so leaving through OnBack
 * drops a newly picked mode but keeps a new difficulty.
 */
#include "screens/SelectModeView.h"

#include <fmt/format.h>

#include "battle/MatchSetup.h"
#include "foundation/ConfigGameMode.h"
#include "foundation/ConfigTables.h"
#include "platform/Assets.h"
#include "platform/Fields.h"
#include "platform/Prefs.h"
#include "progress/PlayerProgress.h"
#include "screens/BackdropSwitch.h"
#include "screens/ScreenFlow.h"
#include "screens/ScreenReader.h"
#include "screens/ViewManager.h"

using namespace ScreenFlow;

namespace {
const char* DifficultyName(GameDifficulty d) {
    switch (d) {
    case GameDifficulty::EASY:
        return "EASY";
    case GameDifficulty::MEDIUM:
        return "MEDIUM";
    case GameDifficulty::HARD:
        return "HARD";
    case GameDifficulty::HELL:
        return "HELL";
    }
    // Covers a value outside the four cases, with the same fallback that Setup uses for a bad
    // save.
    return "EASY";
}
} // namespace

void SelectModeView::Setup(ViewParamsPtr) {
    SetText(LBL_VESK, std::to_string(PlayerProgress::I()->vesk()));
    int saved = PlayerProgress::I()->saveData.gameDifficulty;
    // The number is cast straight to the enum, so the order of GameDifficulty is part of the save
    // format. A stored 7 falls back to EASY.
    currentDifficulty =
        (saved >= 0 && saved <= 3) ? static_cast<GameDifficulty>(saved) : GameDifficulty::EASY;
    // The mode last played is picked again: back from a fight, the player finds the same choice.
    int mode = sky::Prefs::GetInt(kModeKey, static_cast<int>(GameMode::VERSUS));
    currentGameMode = mode >= 0 && mode <= 3 ? static_cast<GameMode>(mode) : GameMode::VERSUS;
    ShowMode();
}

void SelectModeView::ShowMode() {
    auto& table = ConfigTables::configGameMode;
    const ConfigGameModeRecord* rec =
        table ? table->GetRecord(ConfigGameModeRecord::KeyOf(currentGameMode, currentDifficulty)) : nullptr;
    SetText(LBL_MODE_NAME, (rec ? rec->name : std::string("?")) + " MODE");
    SetText(LBL_RULE, rec ? rec->rule : std::string());
    SetText(LBL_DIFFICULT, std::string("DIFFICULTY: ") + DifficultyName(currentDifficulty));
    // What a win pays, as the result screen pays it: twice the mode's reward.
    SetText(LBL_REWARD, currentGameMode == GameMode::SURVIVAL
                            ? std::string("x???")
                            : fmt::format("x {0}", rec ? 2 * rec->reward : 0));
    // The chosen mode: a gold frame on a lighter plate; the others a dim frame. Nothing else on
    // the screen is bright and light-coloured, so the cyan focus frame stands out beside both.
    for (size_t i = 0; i < BTN_MODES.size(); ++i) {
        // The position in BTN_MODES is compared with the mode's number, so the list must keep
        // GameMode order. A null entry is skipped but still holds its place.
        sky::Button* b = BTN_MODES[i];
        if (!b) continue;
        bool chosen = static_cast<int>(i) == static_cast<int>(currentGameMode);
        b->normalTint = sky::Color::white();
        if (auto* img = b->node()->GetComponent<sky::Image>())
            img->color = chosen ? sSelectedColor : sDimFrame;
        // The plate is optional: without a child of that name, the frame colour alone marks the
        // choice.
        sky::Node* plate = b->node()->Find("Plate");
        if (auto* img = plate ? plate->GetComponent<sky::Image>() : nullptr)
            img->color = chosen ? sSelectedPlate : sPlate;
    }
}

void SelectModeView::OnSelectMode(int mode) {
    Sound(MenuSoundIndex::CHOOSE);
    // Checked before the cast, so an index from outside 0 to 3 leaves the current mode as it was.
    if (mode < 0 || mode > 3) return;
    currentGameMode = static_cast<GameMode>(mode);
    ShowMode();
}

void SelectModeView::OnDifficultyChange() {
    Sound(MenuSoundIndex::CHOOSE);
    // Steps through the four levels and wraps: from 3, (3 + 1) % 4 gives 0.
    currentDifficulty = static_cast<GameDifficulty>((static_cast<int>(currentDifficulty) + 1) % 4);
    PlayerProgress::I()->saveData.gameDifficulty = static_cast<int>(currentDifficulty);
    PlayerProgress::I()->SaveGameData();
    ShowMode();
}

void SelectModeView::OnGo() {
    Sound(MenuSoundIndex::CLICK);
    MatchSetup* gm = MatchSetup::I();
    gm->gameMode = currentGameMode;
    gm->gameDifficulty = currentDifficulty;
    sky::Prefs::SetInt(kModeKey, static_cast<int>(currentGameMode));
    sky::Prefs::Save();
    bool arcadeScreen = currentGameMode == GameMode::ARCADE || currentGameMode == GameMode::SURVIVAL;
    // The flag is captured by value because the fade may run this after OnGo has returned. ARCADE
    // and SURVIVAL share ArcadeView; the other modes go to VersusView.
    FadeThen([arcadeScreen] {
        ViewManager::SwitchView(arcadeScreen ? ViewIndex::ArcadeView : ViewIndex::VersusView);
    });
}

void SelectModeView::OnBack() {
    Sound(MenuSoundIndex::BACK);
    FadeThen([] { ViewManager::BackEmptyWithView(ViewIndex::MenuView); });
}

bool SelectModeView::PreWalkIn() {
    BackdropSwitch::Show(UI2D::ARCADE);
    return true;
}

// A screen reached through FadeThen arrives covered, so without FadeOut it would stay hidden. The
// music started here is stopped in WalkedOut.
void SelectModeView::WalkedIn() {
    StartMusic(MusicIndex::MAIN);
    FadeOut();
}

void SelectModeView::WalkedOut() {
    StopMusic();
}

// The strings are lookup keys, separate from the method names: "OnDifficultChange" leads to
// OnDifficultyChange, so renaming a method must leave its key alone.
void SelectModeView::BindHandlers(HandlerTable& t) {
    t.Add("OnSelectMode", this, &SelectModeView::OnSelectMode);
    t.Add("OnDifficultChange", this, &SelectModeView::OnDifficultyChange);
    t.Add("OnGo", this, &SelectModeView::OnGo);
    t.Add("OnBack", this, &SelectModeView::OnBack);
}

void SelectModeView::Reflect(sky::Fields& f) {
    View::Reflect(f);
    f("LBL_VESK", LBL_VESK);
    f("LBL_MODE_NAME", LBL_MODE_NAME);
    f("LBL_REWARD", LBL_REWARD);
    f("LBL_DIFFICULT", LBL_DIFFICULT);
    f("LBL_RULE", LBL_RULE);
    f("BTN_MODES", BTN_MODES);
}

void SelectModeView::OnBalanceChanged() {
    SetText(LBL_VESK, std::to_string(PlayerProgress::I()->vesk()));
}

// Reads the labels as drawn, so it relies on ShowMode having filled them. An empty name says the
// label alone, giving for instance "Difficulty: hard, x 100, Vesk 120".
std::string SelectModeView::SpokenSummary() const {
    return ScreenReader::Join(
        {{"", LBL_MODE_NAME}, {"", LBL_DIFFICULT}, {"", LBL_REWARD}, {"Vesk", LBL_VESK}});
}

SKY_REGISTER_COMPONENT(SelectModeView);
