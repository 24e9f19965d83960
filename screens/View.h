// Base of every full-screen view. ViewManager takes views from its pool, calls Setup while the
// view is parked off-screen, then PreWalkIn, WalkIn (seconds to wait), WalkedIn; on the way out
// PreWalkOut, WalkOut, WalkedOut. The instance returns to the pool and is reused with its fields.
#pragma once
#include <string>
#include <vector>

#include "boot/ViewIndex.h"
#include "foundation/HandlerTable.h"
#include "platform/Object.h"
#include "screens/ViewParams.h"

class View : public sky::Component, public HandlerHost {
public:
    ViewIndex viewID = ViewIndex::None;
    std::vector<std::string> texturesUnloadWhenDestroy;

    virtual void Setup(ViewParamsPtr viewParams) { (void)viewParams; }
    virtual void Refresh() {}
    virtual bool PreWalkIn() { return true; }
    virtual bool PreWalkOut() { return true; }
    virtual void WalkedIn() {}
    virtual void WalkedOut() {}
    // A balance (Vesk, diamonds) changed while the view is the current one: labels showing one
    // redraw it.
    virtual void OnBalanceChanged() {}
    virtual float WalkIn() { return 0; }
    virtual float WalkOut() { return 0; }
    // The back key while this view is on screen and no dialog is open. By default it presses the
    // view's back or close button; returns whether the key was used.
    virtual bool OnBackKey();
    // What the summary button says of this screen besides its name while narration is on: the
    // counters and choices it shows (balances, the chosen fighter, the difficulty).
    virtual std::string SpokenSummary() const { return {}; }

    void BindHandlers(HandlerTable&) override {}
    void Reflect(sky::Fields& f) override;

    // Set once the layout's buttons are wired (the first time the pool hands this instance out).
    bool handlersBound = false;
    bool layoutBroken = false;
};

// Shown while a scene change is under way: no content, no behaviour.
class EmptyView : public View {};
