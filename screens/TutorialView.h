// How to play: one page per move of the fight, then a page of the pause and training keys, all
// written from the move guide with the keys in effect for the device in hand (they change as soon
// as the player picks up another device or rebinds a key). Pages turn with next and previous,
// wrapping at both ends; the page reached is kept between visits. PLAY THE GUIDED FIGHT starts
// the fight that teaches the same moves by playing.
#pragma once
#include <string>
#include <vector>

#include "platform/Bindings.h"
#include "platform/UI.h"
#include "screens/View.h"

class TutorialView : public View {
public:
    struct Page {
        std::string title;
        std::vector<std::string> lines; // a move page: how, then what it does; the keys page: one a key
        bool keys = false;
    };

    sky::Node* page = nullptr;
    sky::Text* LBL_PAGE = nullptr; // "3 / 12"
    sky::Text* LBL_TITLE = nullptr;
    sky::Text* LBL_NUMBER = nullptr;
    sky::Node* OBJ_MOVE = nullptr;
    sky::Text* LBL_INPUT = nullptr;
    sky::Text* LBL_DOES = nullptr;
    sky::Node* OBJ_KEYS = nullptr;
    std::vector<sky::Text*> keyLines;
    sky::Text* LBL_DEVICE = nullptr;
    int currentStep = 0;

    // The pages for a device, from the move guide.
    static std::vector<Page> Pages(sky::InputDevice device);
    int PageCount() const { return static_cast<int>(pages_.size()); }
    const Page& Shown() const { return pages_.at(static_cast<size_t>(currentStep)); }

    void Setup(ViewParamsPtr viewParams) override;
    bool PreWalkIn() override;
    void WalkedIn() override;
    void WalkedOut() override;
    void Update() override;

    void OnNext();
    void OnPre();
    void OnBack();
    void OnGuidedFight();
    void ShowStep();

    void BindHandlers(HandlerTable& t) override;
    void Reflect(sky::Fields& f) override;

private:
    std::vector<Page> pages_;
    int shownRevision_ = -1;
};
