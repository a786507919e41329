#include "Ludra/Core/Billboard.h"

#include "engine/content/ComponentRegistry.h"

namespace Ludra::Core {

namespace {
constexpr const char* kCameraTag = "MetaCamera";
}

void Billboard::onEnable() { metaCamera = engine::GameObject::findWithTag(kCameraTag); }

void Billboard::onLateUpdate() {
    // The camera may come with a later scene: look again, and turn from the next frame on.
    if (!metaCamera) {
        metaCamera = engine::GameObject::findWithTag(kCameraTag);
        return;
    }
    transform().setForward(metaCamera->transform().forward());
}

} // namespace Ludra::Core

ENGINE_COMPONENT(Ludra::Core::Billboard, "Billboard");
