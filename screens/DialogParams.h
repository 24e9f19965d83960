// Parameter records handed to a dialog's Setup. Callbacks may be empty.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "screens/ViewParams.h"

struct DialogParams {
    virtual ~DialogParams() = default;
};
using DialogParamsPtr = std::shared_ptr<DialogParams>;

struct MessageDialogParams : DialogParams {
    std::string msg;
    MessageDialogParams() = default;
    explicit MessageDialogParams(std::string m) : msg(std::move(m)) {}
};

struct YesNoDialogParams : DialogParams {
    std::string msg;
    Action OnYesOption;
    Action OnNoOption;
};

struct MessageWithOptionDialogParams : DialogParams {
    std::string msg;
    Action OnOptionButton;
    Action OnBackButton;
    std::string option;                       // caption of the option button
    std::optional<std::string> defaultOption; // caption of the close button, used only when not empty
};
