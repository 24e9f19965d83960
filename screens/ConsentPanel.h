// The advert consent question of the first start. Once answered (here, or by a script) the
// service starts and the panel goes away for good. Back cannot skip it (the game needs an answer
// before it may serve a video), so Back says so. Before the question, a player who has never
// chosen is offered narration by voice: one key (Tab) or pad button (Y), or the strip's button,
// turns it on, and the question is then read aloud.
#pragma once
#include "foundation/HandlerTable.h"
#include "platform/UI.h"

class ConsentPanel : public sky::Component, public HandlerHost {
public:
    sky::Node* BTN_PRIVACY = nullptr;     // shown only when a privacy-policy address is set
    sky::Text* LBL_TITLE = nullptr;       // says an answer is needed when Back is pressed
    sky::Node* NARRATION_OFFER = nullptr; // the strip offering narration

    // Said when the panel appears to a player who has not chosen whether to hear the menus.
    static constexpr const char* kOffer =
        "Skyclash. To hear the menus read aloud, press Tab on the keyboard, or Y on a game pad.";

    void OnAccept();
    void OnDecline();
    void OnPrivacyPolicy();
    void OnNarration();

    void Start() override;
    void Update() override;
    void BindHandlers(HandlerTable& t) override;
    void Reflect(sky::Fields& f) override;

private:
    void Answer(bool accept);
    void AskForAnswer();
    void ReadQuestion();
    bool bound_ = false;
};

// Opens one of the game's addresses in the browser, only when it is set and is http or https.
bool OpenGameAddress(const std::string& url);
