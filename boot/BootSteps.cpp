/*
 * Keeps the boot steps in one list that is sorted as they are added, so the boot can walk it by
 * index.
 */
#include "boot/BootSteps.h"

#include <algorithm>

namespace BootSteps {
namespace {
std::vector<Step>& Registry() {
    static std::vector<Step> steps;
    return steps;
}
} // namespace

bool Add(int order, std::string event, std::function<void(Done)> run) {
    auto& steps = Registry();
    Step s{order, std::move(event), std::move(run)};
    // Steps of equal order keep the order they were added in: a second 10 goes between 10 and 20.
    auto at = std::upper_bound(steps.begin(), steps.end(), s.order,
                               [](int o, const Step& other) { return o < other.order; });
    steps.insert(at, std::move(s));
    return true;
}

const std::vector<Step>& All() {
    return Registry();
}

} // namespace BootSteps
