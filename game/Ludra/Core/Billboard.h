#pragma once
// Turns its object to face the way the feature's camera (tagged "MetaCamera") looks, after every
// frame's updates, so world-space race markers read straight on.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Ludra::Core {

class Billboard final : public engine::Component {
public:
    static void describe(engine::Fields<Billboard>&) {}

protected:
    void onEnable() override;
    void onLateUpdate() override;

private:
    engine::Ref<engine::GameObject> metaCamera;
};

} // namespace Ludra::Core
