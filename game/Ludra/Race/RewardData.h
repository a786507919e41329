#pragma once
#include "Ludra/Core/PictureRef.h"

#include "engine/storage/JsonValue.h"

#include <string>

namespace Ludra::Race {

struct RewardData {
    int Amount = 0;
    Core::PictureRef Icon;
    std::string Id;

    static RewardData fromJson(const engine::JsonValue& value);
};

} // namespace Ludra::Race
