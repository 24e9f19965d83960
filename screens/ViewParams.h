// Parameters handed to a view's Setup when a switch brings it up. Empty today: every switch
// passes none, but a view that needs input later derives a record from it.
#pragma once
#include <functional>
#include <memory>

struct ViewParams {
    virtual ~ViewParams() = default;
};
using ViewParamsPtr = std::shared_ptr<ViewParams>;

// A step that finishes later (a switch, a fade, a dialog button).
using Action = std::function<void()>;
