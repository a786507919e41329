/*
 * Keeps at most one usable ring on the monster. StartMultiplier is reached from the two monster
 * build events and from a ring that has been hit; it builds an inactive ring, gives it its factor,
 * and moves it to the first active mark before switching it on. `_multiplier` remembers the
 * current ring and decides whether a further call may place another.
 */
#include "LevelEnd/ShotFeedback/ShootMultiplierManager.h"

#include "LevelEnd/Monster/Monster.h"
#include "LevelEnd/Monster/VoxelizedMesh.h"
#include "LevelEnd/ShotFeedback/MultiplierPosition.h"
#include "LevelEnd/ShotFeedback/ShootMultiplier.h"
#include "Quirn/State/GameManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

ENGINE_COMPONENT(ShootMultiplierManager, "ShootMultiplierManager");

void ShootMultiplierManager::describe(engine::Fields<ShootMultiplierManager>& f) {
    f.field("shootMultiplier", &ShootMultiplierManager::shootMultiplier);
    f.field("positions", &ShootMultiplierManager::positions);
    f.field("maxMultiplier", &ShootMultiplierManager::maxMultiplier);
    f.method("StartMultiplier", &ShootMultiplierManager::StartMultiplier);
}

void ShootMultiplierManager::onStart() {
    // Both events lead to the same method; if both fire, the second finds the first ring hovering
    // and leaves it.
    VoxelizedMesh::monsterCreated.add(this, &ShootMultiplierManager::StartMultiplier);
    VoxelizedMesh::monsterLoaded.add(this, &ShootMultiplierManager::StartMultiplier);
}

// Marks of a set-up that is being replaced by the standing monster's own are not among them.
std::vector<MultiplierPosition*> ShootMultiplierManager::Marks() {
    std::vector<MultiplierPosition*> marks;
    // An object queued for destruction can still be found by the search, so it is filtered out
    // here along with marks that have no Monster above them.
    for (MultiplierPosition* mark : engine::findObjectsOfType<MultiplierPosition>())
        if (!mark->gameObject().isDestroyQueued() && mark->gameObject().getComponentInParent<Monster>()) marks.push_back(mark);
    return marks;
}

void ShootMultiplierManager::StartMultiplier() {
    _monster = engine::findObjectOfType<Monster>();
    // Tested on every call, since the monster may collapse during the three seconds between a hit
    // and the next ring.
    if (_monster && _monster->MonsterCollapsed()) return;
    if (!shootMultiplier) {
        engine::log::warn("ShootMultiplierManager: no ring template");
        return;
    }
    // One ring at a time: a second build event while one hovers changes nothing.
    if (_multiplier && !_multiplier->complete) return;
    // Created inactive so that the label, place, mark and manager are all set before the ring can
    // meet a shot.
    engine::GameObject& ring = engine::instantiate(shootMultiplier, nullptr, engine::InstantiateOptions{.active = false});
    ShootMultiplier* multiplier = ring.getComponent<ShootMultiplier>();
    if (!multiplier) {
        engine::log::error("ShootMultiplierManager: the ring template has no ShootMultiplier");
        engine::destroy(ring);
        return;
    }
    // With a playCounter of 1 the ring gets 15, with any other value 5.
    multiplier->SetMultiplier(FactorFor(Quirn::Common::GameManager::Instance()->playCounter));
    _multiplier = multiplier;
    for (MultiplierPosition* mark : Marks()) {
        if (!mark->IsActive()) continue;
        ring.transform().setPosition(mark->transform().position());
        multiplier->position = mark;
        // Hit calls back through this reference; without it no ring would follow this one.
        multiplier->manager = this;
        EnableMultiplier();
        return;
    }
    // Every mark of this monster is used: no ring.
    engine::destroy(ring);
    // Cleared so that Current() does not hand out the discarded ring and a later call is not
    // stopped by it.
    _multiplier = nullptr;
}

void ShootMultiplierManager::EnableMultiplier() {
    if (_multiplier) _multiplier->gameObject().setActive(true);
}
