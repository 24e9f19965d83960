/*
 * Gives dialogs their default back key and finds their panel in Awake, using a search by node
 * name.
 */
#include "screens/BaseDialog.h"

#include "platform/Assets.h"
#include "platform/Fields.h"
#include "screens/BackKey.h"

sky::Node* FindChildDeep(sky::Node* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (sky::Node* ch : parent->children()) {
        if (ch->name() == name) return ch;
        // A match deep under the first child is returned before a second child of that name is
        // looked at.
        if (sky::Node* found = FindChildDeep(ch, name)) return found;
    }
    return nullptr;
}

void BaseDialog::Reflect(sky::Fields& f) {
    f("texturesUnloadWhenDestroy", texturesUnloadWhenDestroy);
}

bool BaseDialog::OnBackKey() {
    return BackKey::PressBackButton(node());
}

void BaseDialog::Awake() {
    if (sky::Node* content = FindChildDeep(node(), "Content"))
        contentRect = content->GetComponent<sky::RectTransform>();
}
