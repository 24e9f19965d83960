// Reading component fields from a template object, with errors naming the file and the key.
#include "platform/Fields.h"

#include <algorithm>

namespace sky {

Fields::Fields(const Json& object, std::string file, std::string keyPrefix, Node* templateRoot)
    : obj_(object), file_(std::move(file)), prefix_(std::move(keyPrefix)), root_(templateRoot) {}

const Json* Fields::Take(const char* key) {
    if (!obj_.is_object()) return nullptr;
    auto it = obj_.find(key);
    if (it == obj_.end()) return nullptr;
    // Counts as consumed even if the value then has the wrong type, so one bad key gives one
    // error, not an "unknown key" as well. The returned pointer aims into the caller's JSON, which
    // must outlive this object.
    consumed_.emplace_back(key);
    return &*it;
}

void Fields::Fail(const std::string& key, const std::string& why) {
    errors_.push_back(file_ + ": " + prefix_ + key + ": " + why);
}

void Fields::DeferNodeRef(const char* key, const Json& path, std::function<bool(Node*)> assign) {
    if (path.is_null()) {
        assign(nullptr);
        return;
    }
    if (!path.is_string()) {
        Fail(key, "expected a node path (string) or null");
        return;
    }
    // The setter holds the address of the member or list slot, so the component must not move
    // before ResolveRefs runs.
    refs_.push_back({key, path.get<std::string>(), std::move(assign)});
}

void Fields::CheckAllConsumed() {
    if (!obj_.is_object()) return;
    for (auto it = obj_.begin(); it != obj_.end(); ++it) {
        const std::string& k = it.key();
        if (k == "type" || k == "enabled") continue; // read by the template loader
        if (std::find(consumed_.begin(), consumed_.end(), k) == consumed_.end()) Fail(k, "unknown key");
    }
}

void Fields::ResolveRefs() {
    for (auto& r : refs_) {
        // With no root, each pending reference fails here, even the empty path.
        Node* n = r.path.empty() ? root_ : (root_ ? root_->Find(r.path) : nullptr);
        if (!n) {
            Fail(r.key, "no node at path '" + r.path + "'");
            continue;
        }
        if (!r.assign(n)) Fail(r.key, "node '" + r.path + "' has no component of the referenced type");
    }
    // Cleared so that a second call neither assigns again nor repeats the errors.
    refs_.clear();
}

} // namespace sky
