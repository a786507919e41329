#pragma once
// The screen set of one race look: content paths of its four screen templates. The screens keep one
// copy of each per look, so looks compare and order by value.
#include "engine/storage/JsonValue.h"

#include <compare>
#include <string>

namespace Ludra::Race {

struct SkinRaceData {
    std::string JoinRacePopup;
    std::string MainRacePopup;
    std::string ClaimRewardPopup;
    std::string RaceMainIconUI;

    auto operator<=>(const SkinRaceData&) const = default;

    static SkinRaceData fromJson(const engine::JsonValue& value);
};

} // namespace Ludra::Race
