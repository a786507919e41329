#include "Ludra/Race/RewardData.h"

#include "Ludra/Core/LudraJson.h"

namespace Ludra::Race {

RewardData RewardData::fromJson(const engine::JsonValue& value) {
    RewardData reward;
    Core::LudraJson::Read(value, "Amount", reward.Amount);
    if (const auto* icon = value.find("Icon")) {
        reward.Icon = Core::PictureRef::fromJson(*icon);
    }
    Core::LudraJson::Read(value, "Id", reward.Id);
    return reward;
}

} // namespace Ludra::Race
