#include "Ludra/Race/RewardData.h"

#include "Ludra/Core/RecordChecks.h"

namespace Ludra::Race {

namespace {
constexpr int kLargestReward = 100'000'000;
}

void RewardData::describe(engine::Fields<RewardData>& f) {
    f.field("Amount", &RewardData::Amount);
    f.field("Icon", &RewardData::Icon);
    f.field("Id", &RewardData::Id);
}

bool RewardData::Check(engine::ErrorContext& errors) const {
    return Core::RecordChecks::InRange(errors, "Amount", Amount, 0, kLargestReward);
}

} // namespace Ludra::Race
