// A node's place in a saved simulation: its local transform and whether it is switched on.
#pragma once
#include "platform/Object.h"
#include "platform/StateArchive.h"

namespace sky {

inline void PersistTransform(StateArchive& ar, Node* n) {
    Vec3 pos = n ? n->localPosition() : Vec3{}, euler = n ? n->localEulerAngles() : Vec3{},
         scale = n ? n->localScale() : Vec3{1, 1, 1};
    ar(pos, euler, scale);
    if (ar.loading() && n && !ar.failed()) {
        n->setLocalPosition(pos);
        n->setLocalEulerAngles(euler);
        n->setLocalScale(scale);
    }
}

inline void PersistActive(StateArchive& ar, Node* n) {
    bool on = n && n->activeSelf();
    ar(on);
    if (ar.loading() && n && !ar.failed() && on != n->activeSelf()) n->SetActive(on);
}

} // namespace sky
