/*
 * Keeps a progress bar in step with the run by listening to game events. Money events set the
 * price text and tween the slider, while evolution events move the current boat index, redraw the
 * numbers and pictures, and then run the money update again with the last amount. Both paths look
 * boats up in one shared table, where a missing next entry means the last boat is reached. Other
 * events hide the bar or slide it down.
 */
#include "meta/Menus/PriceBar.h"

#include "LevelEnd/Sniper/SniperController.h"
#include "Project/Evolution/EvolutionManager.h"
#include "Project/Finish/CubeStart.h"
#include "Project/Finish/LevelEndCube.h"
#include "Project/Shop/MoneyManager.h"
#include "Quirn/Flow/Utils.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <string>

ENGINE_COMPONENT(PriceBar, "PriceBar");

void PriceBar::describe(engine::Fields<PriceBar>& f) {
    f.field("currentPrice", &PriceBar::currentPrice);
    f.field("currentLevel", &PriceBar::currentLevel);
    f.field("nextlLevel", &PriceBar::nextlLevel);
    f.field("slider", &PriceBar::slider);
    f.field("currentBoat", &PriceBar::currentBoat);
    f.field("nextBoat", &PriceBar::nextBoat);
    f.field("boats", &PriceBar::boats);
}

// The table is looked up first but may still be absent here; the handlers cope with that, and each
// evolution tries again.
void PriceBar::onCreate() {
    FindBoats();
    EvolutionManager::evolutionEvent.add(this, &PriceBar::UpdateBarAfterEvolution);
    MoneyManager::moneyEvent.add(this, &PriceBar::UpdateBarAfterGate);
    SniperController::shootingSceneEvent.add(this, &PriceBar::DeactivateBar);
    LevelEndCube::killEvent.add(this, &PriceBar::DeactivateBar);
    CubeStart::cubeStartEvent.add(this, &PriceBar::MoveBar);
}

// A table already set is kept; otherwise the variant table wins over the plain one.
void PriceBar::FindBoats() {
    if (boats) return;
    if (EvolutionManager* evolution = EvolutionManager::Instance())
        boats = evolution->boatsVariant ? evolution->boatsVariant : evolution->boats;
}

// Null for a missing table or an index outside it, which is how callers learn that no next boat
// exists.
const BoatsScriptableObject::Boat* PriceBar::BoatAt(int index) const {
    if (!boats || index < 0 || index >= static_cast<int>(boats->boats.size())) return nullptr;
    return &boats->boats[static_cast<std::size_t>(index)];
}

float PriceBar::Progress(float money, const BoatsScriptableObject::Boat& current,
                         const BoatsScriptableObject::Boat& next) {
    // Measured over the current boat's share of the way, so the bar is full just as the next boat comes.
    const float span = next.minMoney - current.minMoney;
    // Two boats with equal thresholds would divide by zero, so the bar counts as full. Otherwise,
    // with thresholds 100 and 300, money of 150 gives 50 / 200 = 0.25.
    if (span <= 0.0f) return 1.0f;
    return std::clamp((money - current.minMoney) / span, 0.0f, 1.0f);
}

void PriceBar::UpdateBarAfterGate(float money) {
    _money = money;
    if (currentPrice) currentPrice->setText(Quirn::Common::Utils::FormatNumber(money) + "$");
    const BoatsScriptableObject::Boat* current = BoatAt(_currentBoatIndex);
    const BoatsScriptableObject::Boat* next = BoatAt(_currentBoatIndex + 1);
    if (!slider || !current || !next) return;
    // The previous fill must stop first, or two tweens would write to the slider at once. The new
    // one starts from the value shown at that moment.
    _fill.kill();
    engine::Slider& bar = *slider;
    _fill = engine::tween::to([&bar] { return bar.value(); }, [&bar](float v) { bar.setValue(v); },
                                      Progress(money, *current, *next), kFillSeconds)
                .target(bar.gameObject());
}

void PriceBar::UpdateBarAfterEvolution(const BoatsScriptableObject::Boat& boat) {
    // A boat that came into the scene after the bar brings its table along.
    FindBoats();
    // Power is a zero-based table index while the labels count from one: power 2 shows "3" and, if
    // a boat follows, "4".
    _currentBoatIndex = boat.power;
    const BoatsScriptableObject::Boat* next = BoatAt(boat.power + 1);
    if (currentLevel) currentLevel->setText(std::to_string(boat.power + 1));
    // There is no boat after the last: a star says so rather than a number that names none.
    if (nextlLevel) nextlLevel->setText(next ? std::to_string(boat.power + 2) : "\u2605");
    if (currentBoat) currentBoat->sprite = boat.boatSprite;
    // At the last boat the star stands beside that boat itself.
    if (nextBoat) nextBoat->sprite = next ? next->boatSprite : boat.boatSprite;
    // The same money means a different fill between the new thresholds. At the last boat only the
    // price text is refreshed.
    UpdateBarAfterGate(_money);
}

void PriceBar::DeactivateBar() { gameObject().setActive(false); }

void PriceBar::MoveBar() {
    // The drop is relative to the height at the call: from y 50 it ends at -150.
    engine::Transform& bar = transform();
    engine::tween::localMoveY(bar, bar.localPosition().y - kDrop, kDropSeconds).target(gameObject());
}
