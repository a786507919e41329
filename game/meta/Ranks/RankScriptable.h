#pragma once
#include "engine/content/Asset.h"
#include "engine/content/Fields.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Material;
class Sprite;
} // namespace engine

// The rank ladder, in the order ranks are climbed ("@config/ranks.json").
class RankScriptable : public engine::Asset {
public:
    struct Rank {
        std::string name;
        std::shared_ptr<engine::Material> mat; // the boat's flag
        std::shared_ptr<engine::Sprite> image; // the badge
        float rateIncrease = 0.0f;
        float rangeIncrease = 0.0f;
        float powerIncrease = 0.0f;

        static void describe(engine::Fields<Rank>& f);
    };

    std::vector<Rank> ranks;

    int LastIndex() const { return static_cast<int>(ranks.size()) - 1; }
    // The rank at `index`, or none outside the ladder.
    const Rank* At(int index) const;

    static void describe(engine::Fields<RankScriptable>& f);
};
