#pragma once
// Pictures named by the race definitions (flags, race pictures, reward icons), loaded for the screens.
#include "Ludra/Core/PictureRef.h"

#include <memory>

namespace engine {
class Sprite;
}

namespace Ludra::Race::UI {

class RaceSprites {
public:
    // Through the asset cache; nullptr (logged) when the picture cannot be read.
    static std::shared_ptr<engine::Sprite> Load(const Core::PictureRef& picture);
};

} // namespace Ludra::Race::UI
