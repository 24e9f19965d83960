// Shows exactly one view at a time, switches between views in a fixed frame-by-frame order and
// keeps the back stack. With zero walk times a switch spans six frames: frame 0 the old view's
// PreWalkOut, 1 its WalkedOut, 3 it returns to the pool, 4 the new view is created, set up, given
// PreWalkIn and put on screen, 5 its WalkedIn and then the switch callback.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "boot/ViewIndex.h"
#include "foundation/SingletonMono.h"
#include "platform/Pool.h"
#include "screens/View.h"
#include "screens/ViewParams.h"

class ViewManager : public SingletonMono<ViewManager> {
public:
    // The first view the scene shows (a layout setting), then the view being switched to.
    ViewIndex currentViewIndex = ViewIndex::EmptyView;
    sky::Vec3 standByPos{-1000000, 0, 0};
    sky::Vec3 originPos{0, 0, 0};
    Action switchAction;
    std::map<ViewIndex, std::string> viewDictionary;
    View* currentView = nullptr;
    View* nextView = nullptr;
    // The back stack, shared by the class; a new manager starts it empty.
    static inline std::vector<ViewIndex> stackView;
    ViewParamsPtr paramSwitchView;
    sky::SpawnPool* viewPool = nullptr;

    static constexpr const char* kPoolName = "ViewManager";

    // Class-level operations: each acts on the scene's instance.
    static void SwitchView(ViewIndex viewID);
    static void SwitchView(ViewIndex viewID, Action switchAction);
    static void SwitchView(ViewIndex viewID, ViewParamsPtr viewParams, Action switchAction);
    static void SwitchView(Action switchAction); // to EmptyView
    static void SwitchPrevious(ViewParamsPtr viewParams = nullptr, Action switchAction = nullptr);
    static void BackEmptyWithView(ViewIndex viewID, ViewParamsPtr viewParams = nullptr,
                                  Action switchAction = nullptr);
    static void RefreshView();

    void _SwitchView(ViewIndex viewID, ViewParamsPtr viewParams, Action switchAction);
    void LoadNextView();
    void MoveViewToStandByViewsArea(View* view);
    void MoveViewToCamera(View* view);

    // The layout file of a view, for error messages ("data/UI/MenuView.json").
    static std::string LayoutPath(const std::string& viewName);

    void Reflect(sky::Fields& f) override;
    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    // Routes the back key: to the top dialog when one is open, else to the view on screen.
    void Update() override;

private:
    sky::Routine Init();
    void StartWalkOut();
    sky::Routine ExecuteWalkOut(float walkOutTime);
    void StartWalkIn();
    sky::Routine ExecuteWalkIn(float walkInTime);
    void BuildViewTable();
    sky::SpawnPool* Pool();
    void ReturnToPool(View* view);
    int balanceListener_ = 0;
    bool switched_ = false; // a switch was asked before the start-up sequence ran
};
