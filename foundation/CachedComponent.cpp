/*
 * Looks the node up on first use, and again only when the kept reference tests false.
 */
#include "foundation/CachedComponent.h"

sky::Node* CachedComponent::transform_() {
    if (!_cachedTransform) _cachedTransform = sky::Ref<sky::Node>(transform());
    return _cachedTransform.get();
}
