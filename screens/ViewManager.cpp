#include "screens/ViewManager.h"

#include "adverts/AdsManager.h"
#include "boot/ViewIndexJson.h"
#include "boot/ViewRouter.h"
#include "foundation/DataErrors.h"
#include "platform/Assets.h"
#include "platform/Events.h"
#include "platform/Fields.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "progress/PlayerProgress.h"
#include "screens/BackKey.h"
#include "screens/DialogManager.h"
#include "screens/ScreenAssets.h"

// The layers below the screens switch views through the router.
static const bool routerInstalled = (ViewRouter::Install([](ViewIndex view, Action action) {
                                         ViewManager::SwitchView(view, std::move(action));
                                     }),
                                     true);

void ViewManager::SwitchView(ViewIndex viewID) {
    I()->_SwitchView(viewID, nullptr, nullptr);
}
void ViewManager::SwitchView(ViewIndex viewID, Action action) {
    I()->_SwitchView(viewID, nullptr, std::move(action));
}
void ViewManager::SwitchView(ViewIndex viewID, ViewParamsPtr viewParams, Action action) {
    I()->_SwitchView(viewID, std::move(viewParams), std::move(action));
}
void ViewManager::SwitchView(Action action) {
    I()->_SwitchView(ViewIndex::EmptyView, nullptr, std::move(action));
}

void ViewManager::SwitchPrevious(ViewParamsPtr viewParams, Action action) {
    ViewManager* vm = I();
    if (stackView.empty()) {
        // Every caller arrives through a switch that pushed an entry; going back from nowhere is a
        // wiring fault, reported rather than guessed at.
        sky::Log::Error("[ViewManager] SwitchPrevious with an empty back stack");
        return;
    }
    vm->_SwitchView(stackView.back(), std::move(viewParams), std::move(action));
}

void ViewManager::BackEmptyWithView(ViewIndex viewID, ViewParamsPtr viewParams, Action action) {
    ViewManager* vm = I();
    stackView.clear();
    vm->_SwitchView(viewID, std::move(viewParams), std::move(action));
}

void ViewManager::RefreshView() {
    ViewManager* vm = I();
    if (vm->currentView) vm->currentView->Refresh();
}

std::string ViewManager::LayoutPath(const std::string& viewName) {
    return sky::Assets::PathFor("UI/" + viewName, ".json");
}

void ViewManager::Reflect(sky::Fields& f) {
    f("currentViewIndex", currentViewIndex);
    f("standByPos", standByPos);
    f("originPos", originPos);
}

void ViewManager::Awake() {
    SingletonMono<ViewManager>::Awake();
    stackView.clear(); // the back stack belongs to the scene's manager: a new one starts empty
    // The table is ready from creation on, so a switch asked by the scene-loaded hook before the
    // start-up sequence has run already finds its view.
    BuildViewTable();
    // Whatever pays or spends (a mission claim, a dialog, an advert's reward), the view on screen
    // shows the new balance.
    balanceListener_ = PlayerProgress::AddBalanceListener([this] {
        if (currentView) currentView->OnBalanceChanged();
        if (nextView) nextView->OnBalanceChanged();
    });
}

void ViewManager::OnDestroy() {
    PlayerProgress::RemoveBalanceListener(balanceListener_);
    SingletonMono<ViewManager>::OnDestroy();
}

void ViewManager::Update() {
    if (!BackKey::Pressed()) return;
    bool used = false;
    // An advert card or the consent question on top takes the key itself (the card closes when it
    // may, the question waits for its answer); nothing behind them moves.
    if (AdsManager::CoversScreen()) return;
    if (DialogManager::IsInstanceValid() && DialogManager::CurrentDialog())
        used = DialogManager::CurrentDialog()->OnBackKey();
    else if (currentView && !nextView && !currentView->IsDestroyed())
        used = currentView->OnBackKey();
    if (used) {
        sky::Input::ConsumeBack();
        sky::Input::ConsumeButton("UI_BACK");
    }
}

void ViewManager::Start() {
    StartRoutine("Init", Init());
}

sky::Routine ViewManager::Init() {
    co_await sky::EndOfFrame{};
    BuildViewTable();
    viewPool = Pool();
    // A switch made before this point (the scene-loaded hook) is the scene's first view; switching
    // again to the layout's initial view would replace it and drop its callback.
    if (switched_) co_return;
    stackView.clear();
    SwitchView(currentViewIndex);
}

void ViewManager::BuildViewTable() {
    viewDictionary.clear();
    // Every number a view may have; the ones without a name are skipped.
    for (int v = 0; v < 64; ++v) {
        std::string name = RegisteredViewName(static_cast<ViewIndex>(v));
        if (!name.empty()) viewDictionary[static_cast<ViewIndex>(v)] = name;
    }
}

sky::SpawnPool* ViewManager::Pool() {
    if (viewPool && !viewPool->IsDestroyed()) return viewPool;
    viewPool = sky::SpawnPool::Get(kPoolName);
    if (!viewPool) viewPool = sky::SpawnPool::Create(kPoolName, node());
    return viewPool;
}

void ViewManager::_SwitchView(ViewIndex viewID, ViewParamsPtr viewParams, Action action) {
    switched_ = true;
    StopRoutine("ExecuteWalkIn");
    StopRoutine("ExecuteWalkOut");
    currentViewIndex = viewID;
    paramSwitchView = std::move(viewParams);
    switchAction = std::move(action);
    if (!stackView.empty() && stackView.back() == viewID)
        stackView.pop_back();
    else if (currentView)
        stackView.push_back(currentView->viewID);
    if (!currentView)
        LoadNextView();
    else
        StartWalkOut();
}

void ViewManager::StartWalkOut() {
    // A view on its way out takes no more taps: a second tap on the button that switched (or
    // paid) would act again while the old view is still on screen.
    SetTakesInput(currentView->node(), false);
    // The first step runs in the frame of the switch, like every sequence's first step.
    currentView->PreWalkOut();
    StartRoutine("ExecuteWalkOut", ExecuteWalkOut(currentView->WalkOut()));
}

sky::Routine ViewManager::ExecuteWalkOut(float walkOutTime) {
    // A zero walk time still costs one frame.
    if (walkOutTime > 0)
        co_await sky::WaitForSeconds(walkOutTime);
    else
        co_await sky::NextFrame{};
    if (currentView) currentView->WalkedOut();
    co_await sky::NextFrame{};
    co_await sky::NextFrame{};
    if (currentView) {
        ReleaseTextures(currentView->texturesUnloadWhenDestroy);
        ReturnToPool(currentView);
    }
    currentView = nullptr;
    co_await sky::NextFrame{};
    LoadNextView();
    co_await sky::NextFrame{};
}

void ViewManager::ReturnToPool(View* view) {
    if (!view) return;
    sky::SpawnPool* pool = Pool();
    if (pool && pool->IsSpawned(view->node()))
        pool->Despawn(view->node());
    else
        view->node()->SetActive(false);
}

void ViewManager::LoadNextView() {
    if (nextView) {
        ReturnToPool(nextView);
        nextView = nullptr;
    }
    auto it = viewDictionary.find(currentViewIndex);
    if (it == viewDictionary.end()) {
        sky::Log::Error("[ViewManager] Not found " + ToString(currentViewIndex));
        return;
    }
    const std::string& name = it->second;
    sky::SpawnPool* pool = Pool();
    sky::Node* n = pool ? pool->Spawn("UI/" + name, standByPos, {}, node()) : nullptr;
    View* view = n ? n->GetComponent<View>() : nullptr;
    if (!view) {
        // A layout that does not load has been reported with its file; one line says it.
        if (!DataErrors::I().Any()) sky::Log::Error("[ViewManager] Not found " + ToString(currentViewIndex));
        if (n && pool) pool->Despawn(n);
        return;
    }
    if (!view->handlersBound) {
        view->handlersBound = true;
        auto errors = BindLayoutHandlers(n, LayoutPath(name));
        for (auto& e : errors)
            sky::Log::Error("[ViewManager] " + e);
        view->layoutBroken = !errors.empty();
    }
    if (view->layoutBroken) {
        // A layout naming handlers its screen does not have would leave dead buttons.
        sky::Log::Error("[ViewManager] Not found " + ToString(currentViewIndex));
        ReturnToPool(view);
        return;
    }
    nextView = view;
    MoveViewToStandByViewsArea(view);
    // A pooled instance comes back with the state of its last visit: it takes taps again and no
    // action of that visit is still running.
    SetTakesInput(n, true);
    view->FinishAllOnce();
    view->Setup(paramSwitchView);
    if (nextView == view) StartWalkIn();
}

void ViewManager::MoveViewToStandByViewsArea(View* view) {
    sky::Node* n = view->node();
    if (n->parent() != node()) n->SetParent(node(), false);
    n->SetAsLastSibling();
    n->setLocalScale({1, 1, 1});
    n->setLocalPosition(standByPos);
}

void ViewManager::MoveViewToCamera(View* view) {
    sky::Node* n = view->node();
    if (n->parent() != node()) n->SetParent(node(), false);
    n->setLocalScale({1, 1, 1});
    n->setLocalPosition(originPos);
}

void ViewManager::StartWalkIn() {
    currentView = nextView;
    currentView->viewID = currentViewIndex;
    nextView = nullptr;
    currentView->PreWalkIn();
    MoveViewToCamera(currentView);
    StartRoutine("ExecuteWalkIn", ExecuteWalkIn(currentView->WalkIn()));
}

sky::Routine ViewManager::ExecuteWalkIn(float walkInTime) {
    if (walkInTime > 0)
        co_await sky::WaitForSeconds(walkInTime);
    else
        co_await sky::NextFrame{};
    if (!currentView) co_return;
    currentView->WalkedIn();
    sky::Events::Emit("view", {{"view", ToString(currentView->viewID)}});
    if (switchAction) {
        Action action = std::move(switchAction);
        switchAction = nullptr;
        action();
    }
}

SKY_REGISTER_COMPONENT(ViewManager);
