/*
 * Looks the node up again whenever the cached reference tests empty.
 */
#include "foundation/CachedComponent.h"

sky::Node* CachedComponent::transform_() {
    if (!cachedTransform_) cachedTransform_ = sky::Ref<sky::Node>(transform());
    return cachedTransform_.get();
}
