#include "Ludra/Race/SkinRaceData.h"

#include <initializer_list>

namespace Ludra::Race {

namespace {

// By path; only templates made in code (no path, or a path given twice) fall back to their address,
// so that two different templates never compare equal.
std::strong_ordering compareTemplates(const std::shared_ptr<engine::Template>& a, const std::shared_ptr<engine::Template>& b) {
    if (a == b) return std::strong_ordering::equal;
    if (!a || !b) return a ? std::strong_ordering::greater : std::strong_ordering::less;
    if (const auto byPath = a->path() <=> b->path(); byPath != 0) return byPath;
    return std::compare_three_way{}(a.get(), b.get());
}

} // namespace

std::strong_ordering SkinRaceData::operator<=>(const SkinRaceData& other) const {
    for (const auto screen : {&SkinRaceData::JoinRacePopup, &SkinRaceData::MainRacePopup, &SkinRaceData::ClaimRewardPopup,
                              &SkinRaceData::RaceMainIconUI})
        if (const auto order = compareTemplates(this->*screen, other.*screen); order != 0) return order;
    return std::strong_ordering::equal;
}

void SkinRaceData::describe(engine::Fields<SkinRaceData>& f) {
    f.field("JoinRacePopup", &SkinRaceData::JoinRacePopup);
    f.field("MainRacePopup", &SkinRaceData::MainRacePopup);
    f.field("ClaimRewardPopup", &SkinRaceData::ClaimRewardPopup);
    f.field("RaceMainIconUI", &SkinRaceData::RaceMainIconUI);
}

} // namespace Ludra::Race
