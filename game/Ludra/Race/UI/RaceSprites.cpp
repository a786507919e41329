/*
 * Turns a race definition's picture reference into a sprite, answering an empty reference with
 * nullptr before any load is tried.
 */
#include "Ludra/Race/UI/RaceSprites.h"

#include "engine/content/AssetRegistry.h"
#include "engine/render/Sprite.h"

namespace Ludra::Race::UI {

std::shared_ptr<engine::Sprite> RaceSprites::Load(const Core::PictureRef& picture) {
    if (picture.empty()) {
        return nullptr;
    }
    return engine::AssetRegistry::load<engine::Sprite>(picture.path);
}

} // namespace Ludra::Race::UI
