// PROVISIONAL: owned by screens; replaced when the owner's version lands.
// Minimal stand-in: records the view asked for and runs the switch callback on the next frame.
#pragma once
#include <functional>

#include "foundation/SingletonMono.h"
#include "platform/Events.h"
#include "screens/ViewIndex.h"

using Action = std::function<void()>;

class ViewManager : public SingletonMono<ViewManager> {
public:
    ViewIndex currentViewIndex = ViewIndex::EmptyView;

    static void SwitchView(ViewIndex viewID) { SwitchView(viewID, nullptr); }
    static void SwitchView(ViewIndex viewID, Action switchAction) {
        ViewManager* vm = I();
        vm->currentViewIndex = viewID;
        sky::Events::Emit("view", {{"view", static_cast<int>(viewID)}});
        vm->Invoke("switch", 0.0f, [switchAction] {
            if (switchAction) switchAction();
        });
    }
};
