#pragma once
#include "engine/core/Component.h"

namespace engine {

// Carries the static triggers on the children of its object as one piece: Bullet holds them as the
// children of one static compound placed at this object's pose, so an animated object carrying
// hundreds moves one thing a step instead of each. Contacts, queries and layers are what each would
// give on its own. Box and sphere triggers (answered in closed form), solids and colliders under a
// body stay on their own.
class ColliderGroup final : public Component {
public:
    std::string typeName() const override { return "ColliderGroup"; }

protected:
    void onEnable() override { regroupChildren(); }
    void onDisable() override { regroupChildren(); }

private:
    void regroupChildren();
};

} // namespace engine
