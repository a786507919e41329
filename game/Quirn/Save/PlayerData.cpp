/*
 * Fills in the list bookkeeping that a fresh price list would have after adding the prices one by
 * one.
 */
#include "Quirn/Save/PlayerData.h"

#include <limits>

namespace Quirn::Common {

PlayerData::PlayerData(std::optional<std::string> level, float resource, int32_t playCounter,
                       int32_t progressStartLevel, int32_t progressEndLevel, int32_t monsterIndex,
                       std::vector<float> prices)
    : level(std::move(level)), resource(resource), playCounter(playCounter), progressStartLevel(progressStartLevel),
      progressEndLevel(progressEndLevel), monsterIndex(monsterIndex), prices(std::move(prices)),
      pricesCapacity(capacityAfterAdds(this->prices.size())),
      pricesVersion(static_cast<int32_t>(this->prices.size())) {}

int32_t PlayerData::capacityAfterAdds(std::size_t count) {
    if (count == 0) {
        return 0;
    }
    std::size_t capacity = 4;
    // Nine prices go 4, 8, 16. The second test stops the doubling before it passes the int32
    // range.
    while (capacity < count && capacity <= std::numeric_limits<int32_t>::max() / 2) {
        capacity *= 2;
    }
    return capacity < count ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(capacity);
}

} // namespace Quirn::Common
