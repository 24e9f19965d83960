// PROVISIONAL: owned by foundation; replaced when the owner's version lands.
// A component base that looks its own transform up on first use and keeps it.
#pragma once
#include "platform/Object.h"

class CachedComponent : public sky::Component {
public:
    sky::Node* transform_() {
        if (!_cachedTransform || _cachedTransform->IsDestroyed()) _cachedTransform = node();
        return _cachedTransform;
    }

protected:
    sky::Node* _cachedTransform = nullptr;
};
