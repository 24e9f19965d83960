/*
 * Searches a scene subtree by exact name through recursion, returning the first match in pre-order
 * and nullptr for a null parent.
 */
#include "foundation/ExtensionMethods.h"

sky::Node* ExtensionMethods::FindDeepChild(const sky::Node* aParent, std::string_view aName) {
    if (!aParent) return nullptr;
    for (sky::Node* child : aParent->children()) {
        if (child->name() == aName) return child;
        if (sky::Node* found = FindDeepChild(child, aName)) return found;
    }
    return nullptr;
}
