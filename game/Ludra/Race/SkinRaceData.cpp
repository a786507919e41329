/*
 * Binds the four screen templates of a look to their config keys, each key spelled like its
 * member.
 */
#include "Ludra/Race/SkinRaceData.h"

namespace Ludra::Race {

void SkinRaceData::describe(engine::Fields<SkinRaceData>& f) {
    f.field("JoinRacePopup", &SkinRaceData::JoinRacePopup);
    f.field("MainRacePopup", &SkinRaceData::MainRacePopup);
    f.field("ClaimRewardPopup", &SkinRaceData::ClaimRewardPopup);
    f.field("RaceMainIconUI", &SkinRaceData::RaceMainIconUI);
}

} // namespace Ludra::Race
