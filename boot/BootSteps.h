// The boot's start-up steps after the tables are read. Each layer above the foundation that must
// set itself up before the menu opens adds a step; the boot runs them one after another in their
// order and reports each one's boot event once it calls back.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace BootSteps {

using Done = std::function<void()>;
struct Step {
    int order = 0;
    std::string event; // the "boot" event's step name, emitted when the step is done
    std::function<void(Done)> run;
};

// Adds a step (usually from a static initialiser of the layer's manager); returns true.
bool Add(int order, std::string event, std::function<void(Done)> run);
// Every step added, in their order.
const std::vector<Step>& All();

} // namespace BootSteps
