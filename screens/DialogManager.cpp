/*
 * Opens and closes pop-up dialogs for the whole game through one instance. The static calls end in
 * ShowImpl or HideImpl: the first spawns a dialog from the pool, sets it up, pushes it on
 * dialogStack and walks it in, the second undoes this and uncovers the dialog below. Between calls
 * currentDialog is the last entry of the stack, or null when it is empty, and both have to change
 * together.
 */
#include "screens/DialogManager.h"
#include "adverts/AdsManager.h"
#include "screens/ScreenFlow.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "platform/Assets.h"
#include "platform/Events.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "screens/ScreenAssets.h"

void DialogManager::Show(DialogIndex dialogID) {
    I()->ShowImpl(dialogID, nullptr);
}
void DialogManager::Show(DialogIndex dialogID, DialogParamsPtr params) {
    I()->ShowImpl(dialogID, std::move(params));
}
void DialogManager::Hide() {
    DialogManager* dm = I();
    // Closes the top dialog; with none open the pointer is null and HideImpl returns at once.
    dm->HideImpl(dm->currentDialog, nullptr);
}
void DialogManager::Hide(BaseDialog* dialog) {
    I()->HideImpl(dialog, nullptr);
}
void DialogManager::HideAndRun(BaseDialog* dialog, Action callback) {
    I()->HideImpl(dialog, std::move(callback));
}
BaseDialog* DialogManager::CurrentDialog() {
    return I()->currentDialog;
}

void DialogManager::ShowMessage(const std::string& msg) {
    Show(DialogIndex::MessageDialog, std::make_shared<MessageDialogParams>(msg));
}

// The advertising side tells the player through a message dialog when no video is ready.
static const bool adsNoticeInstalled =
    (AdsManager::SetNotAvailableNotice([] { DialogManager::ShowMessage(ScreenFlow::kAdsNotAvailable); }),
     true);

void DialogManager::Awake() {
    SingletonMono<DialogManager>::Awake();
    // Ready at creation, so a dialog asked for in the scene's first frame can open.
    BuildDialogTable();
}

void DialogManager::Start() {
    StartRoutine("Init", Init());
}

sky::Routine DialogManager::Init() {
    co_await sky::EndOfFrame{};
    dialogPool = Pool();
    BuildDialogTable();
}

void DialogManager::BuildDialogTable() {
    // Awake and Init both build the table, so it starts empty each time.
    dialogDictionary.clear();
    // 23 is the highest DialogIndex value. A dialog numbered above it would not enter the table,
    // and ShowImpl could not find it. Gaps such as 5 give an empty name and are skipped.
    for (int d = 0; d <= 23; ++d) {
        std::string name = RegisteredDialogName(static_cast<DialogIndex>(d));
        if (!name.empty()) dialogDictionary[static_cast<DialogIndex>(d)] = name;
    }
}

sky::SpawnPool* DialogManager::Pool() {
    // The kept pool may have been destroyed since the last call, so it is checked before reuse,
    // then looked up by name, and created only when neither gives one.
    if (dialogPool && !dialogPool->IsDestroyed()) return dialogPool;
    dialogPool = sky::SpawnPool::Get(kPoolName);
    if (!dialogPool) dialogPool = sky::SpawnPool::Create(kPoolName, node());
    return dialogPool;
}

void DialogManager::ShowImpl(DialogIndex dialogID, DialogParamsPtr params) {
    auto it = dialogDictionary.find(dialogID);
    sky::SpawnPool* pool = Pool();
    sky::Node* n =
        (it != dialogDictionary.end() && pool) ? pool->Spawn("UI/" + it->second, {}, {}, node()) : nullptr;
    BaseDialog* dialog = n ? n->GetComponent<BaseDialog>() : nullptr;
    // Pooled dialogs come back with their handlers still bound, so binding happens once per
    // instance. The outcome is kept in layoutBroken, and a dialog whose layout failed is refused
    // on later shows too.
    if (dialog && !dialog->handlersBound) {
        dialog->handlersBound = true;
        auto errors = BindLayoutHandlers(n, sky::Assets::PathFor("UI/" + it->second, ".json"));
        for (auto& e : errors)
            sky::Log::Error("[DialogManager] " + e);
        dialog->layoutBroken = !errors.empty();
    }
    if (!dialog || dialog->layoutBroken) {
        sky::Log::Error("[DialogManager] Not found dialog " + ToString(dialogID));
        // The node was already spawned when the layout proved broken, so it goes back to the pool
        // instead of staying on screen.
        if (n && pool) pool->Despawn(n);
        return;
    }
    n->SetParent(node(), false);
    n->SetAsLastSibling(); // drawn over every open dialog
    n->setLocalScale({1, 1, 1});
    n->setLocalPosition({0, 0, 0});
    dialog->dialogID = dialogID;
    SetTakesInput(n, true);
    // A reused dialog may still hold once-keys from its last showing, which would block its
    // buttons. Setup follows, and has to precede the event, whose text is read from the dialog.
    dialog->FinishAllOnce();
    dialog->Setup(params);
    dialogStack.push_back(dialog);
    currentDialog = dialog;
    sky::Events::Emit("dialog", {{"dialog", ToString(dialogID)}, {"msg", dialog->ShownText()}});
    ExecuteWalkIn();
}

void DialogManager::ExecuteWalkIn() {
    if (currentDialog) currentDialog->WalkIn();
}

void DialogManager::HideImpl(BaseDialog* dialog, Action callback) {
    if (!dialog) return;
    // Only the top dialog may close. A call for another one, such as a second press on a dialog
    // already hidden, is logged and changes nothing, and its callback is dropped.
    if (dialog != currentDialog) {
        sky::Log::Error("[DialogManager] Hide wrong dialog!!!");
        sky::Log::Error("Current dialog: " +
                        (currentDialog ? ToString(currentDialog->dialogID) : std::string("-1")));
        sky::Log::Error("Hide dialog: " + ToString(dialog->dialogID));
        return;
    }
    SetTakesInput(dialog->node(), false);
    // The press that closed it is the dialog's: held on, it does not act behind it.
    sky::Input::HoldUntilReleased();
    dialog->WalkOut();
    if (sky::Events::Enabled()) sky::Events::Emit("dialogClosed", {{"dialog", ToString(dialog->dialogID)}});
    dialogStack.erase(std::remove(dialogStack.begin(), dialogStack.end(), dialog), dialogStack.end());
    sky::SpawnPool* pool = Pool();
    if (pool && pool->IsSpawned(dialog->node())) pool->Despawn(dialog->node());
    ReleaseTextures(dialog->texturesUnloadWhenDestroy);
    if (!dialogStack.empty()) {
        currentDialog = dialogStack.back();
        // The uncovered dialog walks in again, so WalkIn can run several times for one Setup.
        ExecuteWalkIn();
    } else {
        currentDialog = nullptr;
    }
    // Runs last, when the stack is settled, so the callback can open another dialog itself.
    if (callback) callback();
}

SKY_REGISTER_COMPONENT(DialogManager);
