#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

namespace engine {
class Template;
}
class Monster;
class MultiplierPosition;
class ShootMultiplier;

// Places the fight's multiplier ring at the first mark of the monster not used yet, once the monster
// stands, and again after every ring hit; none once the monster has collapsed.
class ShootMultiplierManager : public engine::Component {
public:
    static constexpr float kFirstLevelFactor = 15.0f;
    static constexpr float kFactor = 5.0f;

    std::shared_ptr<engine::Template> shootMultiplier;
    std::vector<engine::Ref<engine::Transform>> positions;
    float maxMultiplier = 2.1f;

    static void describe(engine::Fields<ShootMultiplierManager>& f);

    void StartMultiplier();
    void EnableMultiplier();
    ShootMultiplier* Current() const { return _multiplier.get(); }
    // The factor of a level's rings.
    static float FactorFor(int playCounter) { return playCounter == 1 ? kFirstLevelFactor : kFactor; }
    // The marks a ring may go to, in the order they are used: those on the standing monster.
    static std::vector<MultiplierPosition*> Marks();

protected:
    void onStart() override;

private:
    engine::Ref<ShootMultiplier> _multiplier;
    engine::Ref<Monster> _monster;
};
