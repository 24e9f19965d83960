#include "boot/GlobalGUI.h"

#include "platform/Assets.h"
#include "platform/Fields.h"

SKY_REGISTER_COMPONENT(GlobalGUI);

void GlobalGUI::Reflect(sky::Fields& f) {
    f("loadBattle", loadBattle)("loadMainMenu", loadMainMenu)("loadUIView", loadUIView)("errorTx", errorTx);
}

namespace {
// A cover without artwork, for a GlobalGUI made on demand (no layout): it still loads scenes and
// runs its callbacks, so nothing that calls a cover finds it missing.
template <class T> T* BareCover(sky::Node* parent, const char* name) {
    sky::Node* n = parent->CreateChild(name);
    T* cover = n->AddComponent<T>();
    n->SetActive(false);
    return cover;
}
} // namespace

void GlobalGUI::Awake() {
    SingletonMono<GlobalGUI>::Awake();
    if (!loadBattle) loadBattle = BareCover<LoadBattle>(node(), "LoadBattle");
    if (!loadMainMenu) loadMainMenu = BareCover<LoadMainMenu>(node(), "LoadMainMenu");
    if (!loadUIView) loadUIView = BareCover<LoadUIView>(node(), "LoadUIView");
}

void GlobalGUI::ShowFatalError(const std::string& message) {
    if (!loadMainMenu) return;
    // The battle and view covers draw above this one: they give way, so the line can be read.
    if (loadBattle) loadBattle->node()->SetActive(false);
    if (loadUIView) loadUIView->node()->SetActive(false);
    loadMainMenu->node()->SetActive(true);
    if (loadMainMenu->canv) loadMainMenu->canv->alpha = 1;
    if (loadMainMenu->LoadingImage) loadMainMenu->LoadingImage->color.a = 1;
    if (errorTx) {
        errorTx->node()->SetActive(true);
        errorTx->text = message;
    }
    if (loadMainMenu->progressTx) loadMainMenu->progressTx->text = "Cannot start";
}
