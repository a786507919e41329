#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"

// Marks the scene's pool holder. One per scene, and the scene's own: unlike the run's singletons it is
// not kept across scene loads, so the next scene's holder is never taken for a duplicate and removed.
class Pools : public engine::Component {
public:
    static Pools* Instance() { return _instance.get(); }

    static void describe(engine::Fields<Pools>&) {}

protected:
    void onCreate() override { _instance = this; }

private:
    static inline engine::Ref<Pools> _instance;
};
