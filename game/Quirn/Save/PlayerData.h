#pragma once
// The player file's record: what GameManager persists between runs.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Quirn::Common {

struct PlayerData {
    std::optional<std::string> level; // absent = a null level name
    float resource = 0.0f;
    int32_t playCounter = 0;
    int32_t progressStartLevel = 0;
    int32_t progressEndLevel = 0;
    int32_t monsterIndex = 0;
    std::vector<float> prices;

    // The price list's bookkeeping as the file holds it: the backing array's length and the list's
    // modification count. Kept from a read so that writing the record again gives the same bytes.
    int32_t pricesCapacity = 0;
    int32_t pricesVersion = 0;
    // The array's slots past the list's size, up to the last one whose bits are not zero. A standard
    // writer leaves zeros there, but some runtimes keep removed items; a rewrite keeps them either way.
    std::vector<float> pricesTail;
    // The file holds no list at all; `prices` and its bookkeeping are then empty.
    bool pricesNull = false;

    PlayerData() = default;
    // The bookkeeping is that of a fresh list filled by one add per price, as the game's list would be.
    PlayerData(std::optional<std::string> level, float resource, int32_t playCounter, int32_t progressStartLevel,
               int32_t progressEndLevel, int32_t monsterIndex, std::vector<float> prices = {});

    // Backing-array length of a fresh list after `count` single adds: 0, then 4, doubling when full.
    static int32_t capacityAfterAdds(std::size_t count);

    bool operator==(const PlayerData&) const = default;
};

} // namespace Quirn::Common
