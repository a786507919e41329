#pragma once
#include "BoatScriptable/BoatsScriptableObject.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <memory>

// The runner's bar towards the next boat: the run money, the current and the next boat's number
// and picture, and a slider that fills from the current boat's money to the next one's. It drops
// out of the way at the finish strip and goes at a crash or when the fight begins.
class PriceBar : public engine::Component {
public:
    static constexpr float kFillSeconds = 0.25f;
    static constexpr float kDrop = 200.0f;
    static constexpr float kDropSeconds = 0.75f;

    engine::Ref<engine::Text> currentPrice;
    engine::Ref<engine::Text> currentLevel;
    engine::Ref<engine::Text> nextlLevel;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Image> currentBoat;
    engine::Ref<engine::Image> nextBoat;
    // Taken from the boat evolution when created, if not given.
    std::shared_ptr<BoatsScriptableObject> boats;

    void UpdateBarAfterGate(float money);
    void UpdateBarAfterEvolution(const BoatsScriptableObject::Boat& boat);
    void DeactivateBar();
    void MoveBar();

    // How full the bar stands for `money` on the way from `current` to `next`, 0..1.
    static float Progress(float money, const BoatsScriptableObject::Boat& current,
                          const BoatsScriptableObject::Boat& next);

    static void describe(engine::Fields<PriceBar>& f);

protected:
    void onCreate() override;

private:
    void FindBoats();
    const BoatsScriptableObject::Boat* BoatAt(int index) const;

    int _currentBoatIndex = 0;
    float _money = 0.0f;
    engine::Tween _fill;
};
