#include "screens/View.h"

#include "platform/Assets.h"
#include "platform/Fields.h"

void View::Reflect(sky::Fields& f) {
    f("texturesUnloadWhenDestroy", texturesUnloadWhenDestroy);
}

SKY_REGISTER_COMPONENT(View);
SKY_REGISTER_COMPONENT(EmptyView);
