#pragma once
// An enum whose own header gives its names.
#include "engine/content/EnumNames.h"

namespace probe {
enum class Shade { Light, Dark };
ENGINE_ENUM(Shade, {{"Light", Shade::Light}, {"Dark", Shade::Dark}});
} // namespace probe
