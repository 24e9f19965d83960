// Keeps its node across scene loads and makes sure each named persistent node exists once:
// the newest copy replaces an older one, except for the UI input dispatcher "!EventSystem",
// whose oldest copy stays.
#pragma once
#include <map>
#include <string>

#include "platform/Object.h"

class GlobalData : public sky::Component {
public:
    // Object name -> the registered persistent node, for the whole run.
    static std::map<std::string, sky::Ref<sky::Node>>& cache();

    void Awake() override;
};
