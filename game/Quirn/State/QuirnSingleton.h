#pragma once
#include "engine/core/GameObject.h"

namespace Quirn::Common {

// A component that exists once per run: found or created on demand, kept across scene loads.
// A second one (say, in a scene loaded again) removes its own object.
template <class T> class QuirnSingleton : public engine::Component {
public:
    static inline engine::Ref<T> instance;

    static T* Instance() {
        if (!instance) instance = engine::findObjectOfType<T>();
        if (!instance) {
            engine::GameObject& object = engine::GameObject::create(engine::simpleTypeName(typeid(T)));
            T& created = object.addComponent<T>();
            if (!instance) instance = &created;
        }
        return instance.get();
    }

protected:
    // Derived hooks call this first and stop when IsRegisteredInstance() is false afterwards.
    void onCreate() override {
        engine::Transform& own = transform();
        if (own.parent()) own.setParent(nullptr);
        if (instance && instance.get() != static_cast<T*>(this)) {
            engine::destroy(gameObject());
            return;
        }
        instance = static_cast<T*>(this);
        engine::keepAcrossSceneLoads(gameObject());
    }

    bool IsRegisteredInstance() const { return instance.get() == static_cast<const T*>(this); }
};

} // namespace Quirn::Common
