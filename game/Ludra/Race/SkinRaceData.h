#pragma once
// The screen set of one race look: its four screen templates. The screens keep one copy of each per
// look, so looks compare and order by value (the templates are cached by path, so one path is one
// template).
#include "Ludra/Core/ConfigRecordCodec.h"

#include "engine/content/Template.h"

#include <compare>
#include <memory>

namespace Ludra::Race {

struct SkinRaceData {
    std::shared_ptr<engine::Template> JoinRacePopup;
    std::shared_ptr<engine::Template> MainRacePopup;
    std::shared_ptr<engine::Template> ClaimRewardPopup;
    std::shared_ptr<engine::Template> RaceMainIconUI;

    auto operator<=>(const SkinRaceData&) const = default;
    bool operator==(const SkinRaceData&) const = default;

    static void describe(engine::Fields<SkinRaceData>& f);
    bool Check(engine::ErrorContext&) const { return true; }
};

} // namespace Ludra::Race

LUDRA_CONFIG_RECORD(Ludra::Race::SkinRaceData);
