/*
 * Turns the run's money and the boat reached into labels, sprites and a slider. It is driven by
 * events subscribed in onCreate: money changes and evolutions each store their part of the state,
 * and the evolution handler ends by calling the money handler, so the slider is refreshed in one
 * place. Progress derives the fill from both stored values, which is why they are set before it is
 * asked.
 */
#include "LevelEnd/Reward/PriceBar.h"

#include "LevelEnd/Sniper/SniperController.h"
#include "Project/Evolution/EvolutionManager.h"
#include "Project/Finish/CubeStart.h"
#include "Project/Finish/LevelEndCube.h"
#include "Project/Shop/MoneyManager.h"
#include "Quirn/Flow/Utils.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/WidgetTweens.h"

#include <algorithm>
#include <string>

ENGINE_COMPONENT(PriceBar, "PriceBar");

void PriceBar::describe(engine::Fields<PriceBar>& f) {
    f.field("currentPrice", &PriceBar::currentPrice);
    f.field("currentLevel", &PriceBar::currentLevel);
    f.field("nextlLevel", &PriceBar::nextlLevel);
    f.field("slider", &PriceBar::slider);
    f.field("boats", &PriceBar::boats);
    f.field("currentBoat", &PriceBar::currentBoat);
    f.field("nextBoat", &PriceBar::nextBoat);
}

void PriceBar::onCreate() {
    if (!boats)
        if (auto* evolution = engine::findObjectOfType<EvolutionManager>(true)) boats = evolution->boats;
    EvolutionManager::evolutionEvent.add(this, &PriceBar::UpdateBarAfterEvolution);
    MoneyManager::moneyEvent.add(this, &PriceBar::UpdateBarAfterGate);
    SniperController::shootingSceneEvent.add(this, &PriceBar::DeactivateBar);
    LevelEndCube::killEvent.add(this, &PriceBar::DeactivateBar);
    CubeStart::cubeStartEvent.add(this, &PriceBar::MoveBar);
}

// Null for an index outside the table or with no table at all; callers read a null at the current
// index plus one as "no further boat".
const BoatsScriptableObject::Boat* PriceBar::BoatAt(int index) const {
    if (!boats || index < 0 || index >= static_cast<int>(boats->boats.size())) return nullptr;
    return &boats->boats[static_cast<std::size_t>(index)];
}

float PriceBar::Progress() const {
    const BoatsScriptableObject::Boat* current = BoatAt(_currentBoatIndex);
    const BoatsScriptableObject::Boat* next = BoatAt(_currentBoatIndex + 1);
    if (!current || !next) return 1.0f;
    // Measured over the current boat's own range, so the bar is full just as the next boat arrives.
    const float span = next->minMoney - current->minMoney;
    // Two boats with the same minMoney would otherwise divide by zero.
    if (span <= 0.0f) return 1.0f;
    // With boats at 100 and 300, money of 150 gives 50 / 200 = 0.25; money of 80 gives -0.1,
    // clamped to 0.
    return std::clamp((_money - current->minMoney) / span, 0.0f, 1.0f);
}

void PriceBar::UpdateBarAfterGate(float money) {
    _money = money;
    if (currentPrice) currentPrice->setText(Quirn::Common::Utils::FormatNumber(money) + "$");
    if (!slider) return;
    if (!BoatAt(_currentBoatIndex + 1)) {
        // The last boat: nothing left to fill towards, so the bar stays full whatever came before.
        engine::tween::killTweensOf(*slider);
        slider->setValue(1.0f);
        return;
    }
    // A fill still running would go on writing the slider against the new one.
    engine::tween::killTweensOf(*slider);
    engine::tween::value(*slider, Progress(), 0.25f);
}

void PriceBar::UpdateBarAfterEvolution(const BoatsScriptableObject::Boat& boat) {
    // The boat's power serves as its zero-based table index: power 2 is shown as level 3, with 4
    // as the next.
    _currentBoatIndex = boat.power;
    if (currentLevel) currentLevel->setText(std::to_string(_currentBoatIndex + 1));
    // Past the last boat there is no next tier to name.
    if (nextlLevel) nextlLevel->setText(BoatAt(_currentBoatIndex + 1) ? std::to_string(_currentBoatIndex + 2) : "MAX");
    if (currentBoat) currentBoat->sprite = boat.boatSprite;
    if (const BoatsScriptableObject::Boat* next = BoatAt(_currentBoatIndex + 1); next && nextBoat)
        nextBoat->sprite = next->boatSprite;
    // The money is unchanged, but the range it is measured over has moved, so the slider needs a
    // new target.
    UpdateBarAfterGate(_money);
}

void PriceBar::DeactivateBar() { gameObject().setActive(false); }

// Relative, so -200 is added to the present height: a bar at 50 ends at -150.
void PriceBar::MoveBar() { engine::tween::localMoveY(transform(), -200.0f, 0.75f).relative(); }
