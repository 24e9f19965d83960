// Key and pad remapping for every fight action, player 1's or player 2's (a switch shows one or
// the other; both pads use the same buttons), and which pad plays for player 1 when two people
// fight. Choosing a binding waits for the next key (or pad button); one already used by another
// action is refused with a message, and the table is saved after every change. Back while waiting
// cancels the wait.
#pragma once
#include <string>

#include "platform/UI.h"
#include "screens/View.h"

class ControlsView : public View {
public:
    void Setup(ViewParamsPtr viewParams) override;
    void WalkedIn() override;
    void WalkedOut() override;
    void Update() override;
    bool OnBackKey() override;
    void OnKey(int row);
    void OnPad(int row);
    void OnReset();
    void OnBack();
    // Shows the other player's keys.
    void OnPlayer();
    // Swaps which pad plays for player 1 and which for player 2.
    void OnPads();
    void BindHandlers(HandlerTable& t) override;

    // What the view waits for: an action and whether a pad button is wanted; empty when idle.
    std::string waitingAction;
    bool waitingPad = false;
    // Whose keys the rows show: 0 player 1, 1 player 2.
    int player = 0;

private:
    void Wait(int row, bool pad);
    void Take(const std::string& name);
    void StopWaiting();
    void Show();
    void Status(const std::string& s);
    // The action on `row` for the player shown (player 2's pad plays with player 1's buttons).
    std::string KeyAction(int row) const;
    std::string PadAction(int row) const;
    int64_t waitFrame_ = -1;
};
