/*
 * Keeps the one installed switch in a function-local static, built on first use, so Install
 * replaces any earlier one.
 */
#include "boot/ViewRouter.h"

namespace ViewRouter {
namespace {
Switch& Installed() {
    static Switch s;
    return s;
}
} // namespace

void Install(Switch s) {
    Installed() = std::move(s);
}

void SwitchView(ViewIndex view, std::function<void()> switchAction) {
    if (Installed()) Installed()(view, std::move(switchAction));
}

} // namespace ViewRouter
