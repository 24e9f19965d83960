// Scene-tree helpers.
#pragma once
#include <string_view>

#include "platform/Object.h"

class ExtensionMethods {
public:
    // Depth-first search below aParent (not aParent itself): each direct child in order, then
    // that child's subtree, before the next child. nullptr when no node has exactly that name.
    static sky::Node* FindDeepChild(const sky::Node* aParent, std::string_view aName);
};
