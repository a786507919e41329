/*
 * Loads rockets into a rack and opens upgrade gates as the rack fills. Bullet hits and
 * IncreasePower feed EnableRockets, which turns a pack size into rockets through a table, places
 * them and then checks the gate thresholds. onStart has to run first, since it collects the
 * rockets and their slot positions from the scene. Entering the trigger completes the bucket once
 * and reports the number of loaded rockets; gate prices arrive separately through a shared event.
 */
#include "Project/Ammo/AmmoBucket.h"

#include "Project/Gates/AmmoBucketUpgradeGate.h"
#include "Project/Offers/StackingGateUpgrade.h"
#include "Project/Tweens/PunchScale.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

#include <string>

ENGINE_COMPONENT(AmmoBucket, "AmmoBucket");

// Pack size to rockets: packs of 1 to 3 load one rocket, 4 and 5 load two, 13 to 16 load five.
const std::map<int, int> AmmoBucket::ammoToBucket{{1, 1},  {2, 1},  {3, 1},  {4, 2},  {5, 2},  {6, 3},
                                                  {7, 3},  {8, 3},  {9, 3},  {10, 4}, {11, 4}, {12, 4},
                                                  {13, 5}, {14, 5}, {15, 5}, {16, 5}};
// Has an entry for 0, unlike the table above, because IncreasePower lets an empty pack through in
// the tutorial, where it loads seven.
const std::map<int, int> AmmoBucket::ammoToBucketTutorial{{0, 7},  {1, 7},  {2, 7},  {3, 7},  {4, 7},  {5, 7},
                                                          {6, 7},  {7, 7},  {8, 5},  {9, 3},  {10, 4}, {11, 4},
                                                          {12, 4}, {13, 5}, {14, 5}, {15, 5}, {16, 5}};

void AmmoBucket::describe(engine::Fields<AmmoBucket>& f) {
    f.base<Quirn::Common::QuirnOnTrigger>();
    f.field("tutorial", &AmmoBucket::tutorial);
    f.field("machineAnimator", &AmmoBucket::machineAnimator);
    f.field("loadAnimTrigger", &AmmoBucket::loadAnimTrigger);
    f.field("increasePowerEffect", &AmmoBucket::increasePowerEffect);
    f.field("gateMoneys", &AmmoBucket::gateMoneys);
    f.field("bulletHitCount", &AmmoBucket::bulletHitCount);
    f.field("ammoBucketUpgradeGates", &AmmoBucket::ammoBucketUpgradeGates);
    f.field("closedStarSprite", &AmmoBucket::closedStarSprite);
    f.field("openStarSprite", &AmmoBucket::openStarSprite);
    f.field("rocketParent", &AmmoBucket::rocketParent);
    f.field("starParent", &AmmoBucket::starParent);
    f.field("sticks", &AmmoBucket::sticks);
    f.field("text", &AmmoBucket::text);
    f.method("BulletHit", &AmmoBucket::BulletHit);
    f.method("CompleteBucket", &AmmoBucket::CompleteBucket);
    f.method("EnableGate", &AmmoBucket::EnableGate);
}

// Sizes outside the table take the nearest end, so 20 gives 5 with the normal table; a gap between
// keys would give 0. The empty check has to come first because begin and rbegin are dereferenced.
int AmmoBucket::RocketsFor(const std::map<int, int>& table, int packSize) {
    if (table.empty()) return 0;
    if (packSize <= table.begin()->first) return table.begin()->second;
    if (packSize >= table.rbegin()->first) return table.rbegin()->second;
    const auto found = table.find(packSize);
    return found != table.end() ? found->second : 0;
}

void AmmoBucket::onStart() {
    StackingGateUpgrade::gateUpgradeEvent.add(this, &AmmoBucket::UpdateGateValues);
    _rockets.clear();
    _rocketPositions.clear();
    // Slot positions are saved before any rocket moves, under the same index as the rocket. Child
    // order in the scene therefore sets the loading order.
    if (rocketParent)
        for (engine::Transform* child : rocketParent->transform().children()) {
            _rockets.emplace_back(child->gameObject());
            _rocketPositions.push_back(child->localPosition());
        }
    _stars.clear();
    if (starParent)
        for (engine::Transform* child : starParent->transform().children()) _stars.emplace_back(child->gameObject());
    for (int i = 0; i < static_cast<int>(sticks.size()); ++i) MarkStick(i, engine::Color::grey());
}

void AmmoBucket::OnEnter(engine::GameObject& other) {
    QuirnOnTrigger::OnEnter(other);
    CompleteBucket();
}

void AmmoBucket::IncreasePower(int power, int) {
    if (power == 0 && !tutorial) return;
    if (increasePowerEffect) increasePowerEffect->play();
    EnableRockets(power);
    _power += power;
    if (text) text->setText(std::to_string(_power));
}

void AmmoBucket::EnableRockets(int power) {
    if (machineAnimator) machineAnimator->setTrigger(loadAnimTrigger);
    if (rocketParent)
        if (auto* punch = rocketParent->getComponent<PunchScale>()) punch->Punch();
    const int added = RocketsFor(tutorial ? ammoToBucketTutorial : ammoToBucket, power);
    // The tutorial's table adds seven a pack, so its rack is checked for room as well.
    for (int i = 0; i < added && HasFreeSlot(); ++i) {
        // _enabledRockets is both the count and the index of the next rocket to load; a new rocket
        // starts at slot 0 and slides from there.
        if (engine::GameObject* rocket = _rockets[static_cast<std::size_t>(_enabledRockets)].get()) {
            rocket->transform().setLocalPosition(_rocketPositions.front());
            rocket->setActive(true);
        }
        _enabledRockets += 1;
    }
    const float slideTime = tutorial ? 0.5f : 0.25f;
    // Rocket 0 stays at slot 0 and the others take slots in reverse: with four loaded, rockets 1,
    // 2 and 3 go to slots 3, 2 and 1, so a new rocket pushes the older ones one slot on.
    for (int i = 1; i < _enabledRockets; ++i)
        if (engine::GameObject* rocket = _rockets[static_cast<std::size_t>(i)].get())
            engine::tween::localMove(rocket->transform(), _rocketPositions[static_cast<std::size_t>(_enabledRockets - i)],
                                     slideTime);
    OpenGatesForRack();
}

void AmmoBucket::OpenGatesForRack() {
    if (tutorial) {
        // Two packs of seven reach this mark, and gate 0 is the one gate the tutorial opens.
        if (_enabledRockets >= 14 && !firstGate) {
            firstGate = true;
            OpenStars({0, 1, 2});
            MarkStick(0, engine::Color::green());
            EnableGate(0);
        }
        return;
    }
    // Only the band reached now counts: a jump from below 5 to 10 opens the second gate alone.
    if (_enabledRockets >= 15) {
        // The flag is tested inside the band, not in the band's condition: with 12 rockets and the
        // second gate open, the chain stops there instead of falling through to the first gate.
        if (thirdGate) return;
        thirdGate = true;
        OpenStars({3, 4, 5});
        MarkStick(2, engine::Color::green());
        EnableGate(2);
    } else if (_enabledRockets >= 10) {
        if (secondGate) return;
        secondGate = true;
        OpenStars({1, 2});
        MarkStick(1, engine::Color::green());
        EnableGate(1);
    } else if (_enabledRockets >= 5) {
        if (firstGate) return;
        firstGate = true;
        OpenStars({0});
        MarkStick(0, engine::Color::green());
        EnableGate(0);
    }
}

void AmmoBucket::OpenStars(std::initializer_list<int> stars) {
    for (int index : stars) {
        if (index < 0 || index >= static_cast<int>(_stars.size()) || !_stars[static_cast<std::size_t>(index)]) continue;
        if (auto* sprite = _stars[static_cast<std::size_t>(index)]->getComponent<engine::SpriteRenderer>())
            if (openStarSprite) sprite->sprite = openStarSprite;
    }
}

void AmmoBucket::MarkStick(int index, const engine::Color& color) {
    if (index < 0 || index >= static_cast<int>(sticks.size()) || !sticks[static_cast<std::size_t>(index)]) return;
    if (auto* renderer = sticks[static_cast<std::size_t>(index)]->getComponent<engine::MeshRenderer>())
        renderer->material().color = color;
}

void AmmoBucket::BulletHit() {
    _bulletHit += 1;
    // The count restarts when a pack is loaded; against a full rack it keeps growing, and the
    // first hit after room appears loads at once. With bulletHitCount 3, hits one and two just
    // count and the third loads a pack of 1.
    if (_bulletHit >= bulletHitCount && HasFreeSlot()) {
        IncreasePower(1, 1);
        _bulletHit = 0;
    }
}

void AmmoBucket::EnableGate(int index) {
    if (index < 0 || index >= static_cast<int>(ammoBucketUpgradeGates.size())) return;
    AmmoBucketUpgradeGate* gate = ammoBucketUpgradeGates[static_cast<std::size_t>(index)].get();
    if (!gate) return;
    gate->complete = false;
    gate->EnableText();
    bucketGateOpenedEvent.raise(index);
}

void AmmoBucket::UpdateGateValues(std::vector<int> values) {
    gateMoneys = values;
    // A table with fewer values than gates leaves the rest as they are.
    for (std::size_t i = 0; i < ammoBucketUpgradeGates.size() && i < values.size(); ++i) {
        AmmoBucketUpgradeGate* gate = ammoBucketUpgradeGates[i].get();
        if (!gate) continue;
        // Zeroed so that BumpMoney starts from nothing each time the event comes, not from the
        // previous price.
        gate->money = 0;
        gate->complete = true;
        gate->BumpMoney(values[i]);
    }
}

void AmmoBucket::CompleteBucket() {
    if (isCompleted) return;
    // Set before the events go out, so a listener that calls back in, or a second trigger entry,
    // returns at the guard.
    isCompleted = complete = true;
    ammoBucketCompletedEvent.raise();
    bucketFinishedEvent.raise(_enabledRockets);
    for (int i = 0; i < _enabledRockets && i < static_cast<int>(_rockets.size()); ++i)
        if (engine::GameObject* rocket = _rockets[static_cast<std::size_t>(i)].get())
            engine::tween::localMoveY(rocket->transform(), -1.85f, 1.0f);
}
