// The stack of dialogs drawn over the current view. Dialogs pile up, the newest on top, each
// needing its own close; only the top dialog may be hidden.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "foundation/SingletonMono.h"
#include "platform/Pool.h"
#include "screens/BaseDialog.h"
#include "screens/DialogIndex.h"
#include "screens/DialogParams.h"

class DialogManager : public SingletonMono<DialogManager> {
public:
    std::map<DialogIndex, std::string> dialogDictionary;
    std::vector<BaseDialog*> dialogStack;
    BaseDialog* currentDialog = nullptr;
    sky::SpawnPool* dialogPool = nullptr;

    static constexpr const char* kPoolName = "DialogManager";

    static void Show(DialogIndex dialogID);
    static void Show(DialogIndex dialogID, DialogParamsPtr params);
    static void Hide();
    static void Hide(BaseDialog* dialog);
    static void HideAndRun(BaseDialog* dialog, Action callback);
    static BaseDialog* CurrentDialog();

    // Shorthand used by every screen: the generic message dialog with one text.
    static void ShowMessage(const std::string& msg);

    void Awake() override;
    void Start() override;

private:
    sky::Routine Init();
    void BuildDialogTable();
    sky::SpawnPool* Pool();
    void ShowImpl(DialogIndex dialogID, DialogParamsPtr params);
    void HideImpl(BaseDialog* dialog, Action callback);
    void ExecuteWalkIn();
};
