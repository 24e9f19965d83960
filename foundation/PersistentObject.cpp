/*
 * Marks its node in Start to be kept across scene loads.
 */
#include "foundation/PersistentObject.h"

#include "platform/Assets.h"

SKY_REGISTER_COMPONENT(PersistentObject);

void PersistentObject::Start() {
    node()->DontDestroyOnLoad();
}
