// Manager bases with the static accessor I(). SingletonMono finds the component in the loaded
// scenes or, failing that, creates it on a new node named "[@<TypeName>]"; it neither destroys
// duplicates nor keeps its node across scene loads (GlobalData / PersistentObject do that).
#pragma once
#include <string>

#include "foundation/TypeName.h"
#include "platform/Engine.h"

template <class T> class SingletonMono : public sky::Component {
public:
    static T* I() {
        if (!IsInstanceValid()) {
            singleton = sky::FindObjectOfType<T>();
            if (!singleton) {
                sky::Node* n = sky::engine().CreateNode("[@" + std::string(TypeName<T>()) + "]");
                singleton = n->AddComponent<T>();
            }
            singletonLife = singleton->liveness();
        }
        return singleton;
    }
    // True when an instance is stored and alive; never searches and never creates.
    static bool IsInstanceValid() {
        auto life = singletonLife.lock();
        return singleton && life && life->alive && !singleton->IsDestroyed(); // alive is checked first
    }

protected:
    // A component created by a template registers itself so I() needs no search. Subclasses that
    // override Awake call SingletonMono<T>::Awake() first.
    void Awake() override {
        if (!IsInstanceValid()) {
            singleton = static_cast<T*>(this);
            singletonLife = this->liveness();
        }
    }

private:
    static inline T* singleton = nullptr;
    static inline std::weak_ptr<sky::Liveness> singletonLife;
};

// A plain single instance built on first use, living for the whole run.
template <class T> class Singleton {
public:
    static T& I() {
        static T instance;
        return instance;
    }
};

// Self-registered component: the first created instance is I() until it is destroyed.
template <class T> class ManualSingletonMono : public sky::Component {
public:
    static T* I() {
        auto life = life_.lock();
        return (instance_ && life && life->alive) ? instance_ : nullptr;
    }

protected:
    void Awake() override {
        if (!I()) {
            instance_ = static_cast<T*>(this);
            life_ = this->liveness();
        }
    }
    void OnDestroy() override {
        if (instance_ == this) instance_ = nullptr;
    }

private:
    static inline T* instance_ = nullptr;
    static inline std::weak_ptr<sky::Liveness> life_;
};
