// Key and pad remapping for every fight action. Choosing a binding waits for the next key (or pad
// button); one already used by another action is refused with a message, and the table is
// saved after every change. Back while waiting cancels the wait.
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
    void BindHandlers(HandlerTable& t) override;

    // What the view waits for: an action and whether a pad button is wanted; empty when idle.
    std::string waitingAction;
    bool waitingPad = false;

private:
    void Wait(int row, bool pad);
    void Take(const std::string& name);
    void StopWaiting();
    void Show();
    void Status(const std::string& s);
    int64_t waitFrame_ = -1;
};
