#include "foundation/GlobalData.h"

#include "platform/Assets.h"

SKY_REGISTER_COMPONENT(GlobalData);

std::map<std::string, sky::Ref<sky::Node>>& GlobalData::cache() {
    static std::map<std::string, sky::Ref<sky::Node>> registry;
    return registry;
}

void GlobalData::Awake() {
    sky::Node* self = node();
    self->DontDestroyOnLoad();
    auto& reg = cache();
    auto it = reg.find(self->name());
    // A registered node that is already gone (a previous engine run, or destroyed by hand) no
    // longer counts as the holder of its name.
    if (it == reg.end() || !it->second) {
        reg[self->name()] = sky::Ref<sky::Node>(self);
        return;
    }
    if (it->second.get() == self) return;
    if (self->name() == "!EventSystem") {
        sky::DestroyImmediate(self);
        return;
    }
    sky::Node* older = it->second.get();
    it->second = sky::Ref<sky::Node>(self);
    sky::DestroyImmediate(older);
}
