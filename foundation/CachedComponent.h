// A component base that looks its own transform up once and keeps it; dialogs and view
// containers move themselves often, so they skip the lookup after the first use.
#pragma once
#include "platform/Object.h"

class CachedComponent : public sky::Component {
public:
    sky::Node* transform_();

protected:
    sky::Ref<sky::Node> cachedTransform_;
};
