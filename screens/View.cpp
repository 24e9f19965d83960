/*
 * Gives views their default back-key handling, exposes their texture list to layouts, and
 * registers both component types.
 */
#include "screens/View.h"

#include "platform/Assets.h"
#include "platform/Fields.h"
#include "screens/BackKey.h"

void View::Reflect(sky::Fields& f) {
    f("texturesUnloadWhenDestroy", texturesUnloadWhenDestroy);
}

bool View::OnBackKey() {
    return BackKey::PressBackButton(node());
}

SKY_REGISTER_COMPONENT(View);
SKY_REGISTER_COMPONENT(EmptyView);
