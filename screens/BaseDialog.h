// Base of every pop-up dialog. DialogManager takes dialogs from its pool, calls Setup with the
// caller's parameters, and WalkIn whenever the dialog becomes the top of the stack; WalkOut when
// it is hidden. The dialog's panel is its child named "Content".
#pragma once
#include <string>
#include <vector>

#include "foundation/CachedComponent.h"
#include "foundation/HandlerTable.h"
#include "platform/UI.h"
#include "screens/DialogIndex.h"
#include "screens/DialogParams.h"

class BaseDialog : public CachedComponent, public HandlerHost {
public:
    DialogIndex dialogID = DialogIndex::None;
    std::vector<std::string> texturesUnloadWhenDestroy;
    sky::RectTransform* contentRect = nullptr;

    virtual void Setup(DialogParamsPtr dialogParams) { (void)dialogParams; }
    virtual void WalkIn() {}
    virtual void WalkOut() {}
    // The back key while this dialog is on top: presses its close, cancel or "no" button by
    // default. Returns whether the key was used.
    virtual bool OnBackKey();
    // The text the dialog shows the player, for the automation event stream.
    virtual std::string ShownText() const { return {}; }

    void BindHandlers(HandlerTable&) override {}
    void Reflect(sky::Fields& f) override;
    void Awake() override;

    bool handlersBound = false;
    bool layoutBroken = false;
};

// Depth-first search below `parent` (not testing `parent` itself) for a node named `name`.
sky::Node* FindChildDeep(sky::Node* parent, const std::string& name);
