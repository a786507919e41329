#pragma once
#include "BoatScriptable/BoatsScriptableObject.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <memory>

// The runner's run-money bar: the money, the boat level sailed and the next one, and how far the
// money has come towards the next boat. It drops out of the way at the finish strip and goes at the
// fight or a crash.
class PriceBar : public engine::Component {
public:
    engine::Ref<engine::Text> currentPrice;
    engine::Ref<engine::Text> currentLevel;
    engine::Ref<engine::Text> nextlLevel;
    engine::Ref<engine::Slider> slider;
    // Empty: the evolution manager's table.
    std::shared_ptr<BoatsScriptableObject> boats;
    engine::Ref<engine::Image> currentBoat;
    engine::Ref<engine::Image> nextBoat;

    static void describe(engine::Fields<PriceBar>& f);

    void UpdateBarAfterGate(float money);
    void UpdateBarAfterEvolution(const BoatsScriptableObject::Boat& boat);
    void DeactivateBar();
    void MoveBar();

    // Share of the way from the current boat's money to the next boat's, 0..1; 1 at the last boat.
    float Progress() const;

protected:
    void onCreate() override;

private:
    const BoatsScriptableObject::Boat* BoatAt(int index) const;

    int _currentBoatIndex = 0;
    float _money = 0.0f;
};
