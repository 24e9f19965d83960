// Reading a component's fields from an object template. A component binds each field by key in
// Reflect(); the template loader reports unknown keys and wrong types as errors naming the file
// and the key. Node and component references are paths relative to the template's root node
// ("" = the root itself, "Body/ATK_COLLIDER"), resolved once the whole tree exists.
//
//   void CheckAtkCollider::Reflect(sky::Fields& f) { f("opMask", opMask); f("collider", collider); }
#pragma once
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Json.h"
#include "platform/JsonValue.h"
#include "platform/Object.h"

namespace sky {

class Fields {
public:
    Fields(const Json& object, std::string file, std::string keyPrefix, Node* templateRoot);

    template <class T> Fields& operator()(const char* key, T& member) {
        const Json* v = Take(key);
        if (!v) return *this;
        if constexpr (std::is_same_v<T, Node*>) {
            DeferNodeRef(key, *v, [&member](Node* n) {
                member = n;
                return true;
            });
        } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Component, std::remove_pointer_t<T>>) {
            using C = std::remove_pointer_t<T>;
            DeferNodeRef(key, *v, [&member](Node* n) {
                member = n ? n->GetComponent<C>() : nullptr;
                return !n || member;
            });
        } else if constexpr (std::is_pointer_v<T>) {
            static_assert(!std::is_pointer_v<T>, "bind pointers to Node or Component types only");
        } else {
            if (const char* expected = ReadJsonValue(*v, member))
                Fail(key, std::string("wrong type: expected ") + expected);
        }
        return *this;
    }
    // A list of node / component references.
    template <class C> Fields& operator()(const char* key, std::vector<C*>& members) {
        const Json* v = Take(key);
        if (!v) return *this;
        if (!v->is_array()) {
            Fail(key, "expected an array of paths");
            return *this;
        }
        members.assign(v->size(), nullptr);
        for (size_t i = 0; i < v->size(); ++i) {
            C** slot = &members[i];
            DeferNodeRef(key, (*v)[i], [slot](Node* n) {
                if constexpr (std::is_same_v<C, Node>)
                    *slot = n;
                else
                    *slot = n ? n->GetComponent<C>() : nullptr;
                return !n || *slot;
            });
        }
        return *this;
    }

    bool Has(const char* key) const { return obj_.contains(key); }
    const Json& raw() const { return obj_; }
    void Fail(const std::string& key, const std::string& why);
    // Called by the loader after Reflect: unknown keys become errors.
    void CheckAllConsumed();
    // Called by the loader once the tree is complete.
    void ResolveRefs();
    const std::vector<std::string>& errors() const { return errors_; }

private:
    const Json* Take(const char* key);
    void DeferNodeRef(const char* key, const Json& path, std::function<bool(Node*)> assign);
    const Json& obj_;
    std::string file_, prefix_;
    Node* root_;
    std::vector<std::string> consumed_;
    struct PendingRef {
        std::string key, path;
        std::function<bool(Node*)> assign;
    };
    std::vector<PendingRef> refs_;
    std::vector<std::string> errors_;
};

} // namespace sky
