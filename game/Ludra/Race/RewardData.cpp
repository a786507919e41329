/*
 * Binds a reward's three config keys to its fields; the amount's range is the only limit stated
 * here, as Check accepts every record.
 */
#include "Ludra/Race/RewardData.h"

namespace Ludra::Race {

namespace {
constexpr int kLargestReward = 100'000'000;
}

void RewardData::describe(engine::Fields<RewardData>& f) {
    f.field("Amount", &RewardData::Amount, engine::Range{0, kLargestReward});
    f.field("Icon", &RewardData::Icon);
    f.field("Id", &RewardData::Id);
}

bool RewardData::Check(engine::ErrorContext&) const { return true; }

} // namespace Ludra::Race
