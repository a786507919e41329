#pragma once
// The screen set of one race look: its four screen templates. The screens keep one copy of each per
// look, so looks compare by value (the templates are cached by path, so one path is one template)
// and order by the templates' paths: the screens of several looks are walked in the same order in
// every run, wherever the templates live.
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

    std::strong_ordering operator<=>(const SkinRaceData& other) const;
    bool operator==(const SkinRaceData&) const = default;

    static void describe(engine::Fields<SkinRaceData>& f);
    bool Check(engine::ErrorContext&) const { return true; }
};

} // namespace Ludra::Race

LUDRA_CONFIG_RECORD(Ludra::Race::SkinRaceData);
