/*
 * Records the boat tiers reached and draws the collection from that record. OpenBoat() hears every
 * evolution and stores a flag per tier; BuildTiles() reads the flags back through Reached() and
 * replaces all tiles. The boat table comes from the EvolutionManager, which is looked up in
 * onStart(), so evolutions before that are stored without drawing.
 */
#include "Project/Evolution/BoatCollection.h"

#include "Project/Evolution/BoatCollectionElement.h"
#include "Project/Evolution/EvolutionManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"

ENGINE_COMPONENT(BoatCollection, "BoatCollection");

void BoatCollection::describe(engine::Fields<BoatCollection>& f) {
    f.field("content", &BoatCollection::content);
    f.field("unlockedBoat", &BoatCollection::unlockedBoat);
    f.field("lockedBoat", &BoatCollection::lockedBoat);
    f.method("BuildTiles", &BoatCollection::BuildTiles);
}

// Heard from creation on: the first boat of the scene comes before anything starts.
void BoatCollection::onCreate() { EvolutionManager::evolutionEvent.add(this, &BoatCollection::OpenBoat); }

void BoatCollection::onStart() {
    if (EvolutionManager* evolution = EvolutionManager::Instance()) _evolutionManager = evolution;
    BuildTiles();
}

bool BoatCollection::Reached(int power) {
    // The first tier needs no stored flag, so a new player already sees one unlocked tile.
    return power == 0 || engine::SettingsStore::instance().getInt(kReachedKeyPrefix + std::to_string(power), 0) == 1;
}

void BoatCollection::OpenBoat(const BoatsScriptableObject::Boat& boat) {
    const std::string key = kReachedKeyPrefix + std::to_string(boat.power);
    engine::SettingsStore& settings = engine::SettingsStore::instance();
    // A tier already recorded needs neither another write nor a rebuild.
    if (settings.getInt(key, 0) != 0) return;
    settings.setInt(key, 1);
    // A tier reached while the scene runs shows at once, not only in the next level.
    if (_evolutionManager) BuildTiles();
}

void BoatCollection::BuildTiles() {
    if (!content || !_evolutionManager) return;
    // The variant table takes precedence when both are set, as in
    // EvolutionManager::NextBoatMoney().
    const std::shared_ptr<BoatsScriptableObject>& table =
        _evolutionManager->boatsVariant ? _evolutionManager->boatsVariant : _evolutionManager->boats;
    if (!table) return;
    // The list is copied so that destroying tiles cannot change it during the loop.
    const std::vector<engine::Transform*> old = content->transform().children();
    for (engine::Transform* tile : old) engine::destroyImmediate(tile->gameObject());
    const int count = static_cast<int>(table->boats.size());
    // One tile past the last boat, always locked: there is more to come.
    for (int power = 0; power <= count; ++power) {
        // With 5 boats, `power` runs from 0 to 5. Testing `power < count` first keeps tile 5
        // locked whatever the store holds, and so keeps the table index below in range.
        const bool unlocked = power < count && Reached(power);
        const std::shared_ptr<engine::Template>& look = unlocked ? unlockedBoat : lockedBoat;
        if (!look) {
            engine::log::warn("BoatCollection: no tile template for a {} boat", unlocked ? "reached" : "locked");
            continue;
        }
        engine::GameObject& tile = engine::instantiate(look, &content->transform());
        auto* element = tile.getComponent<BoatCollectionElement>();
        if (!element) continue;
        if (element->tier) element->tier->setText(TierLabel(power));
        // A locked tile gets only its tier label and keeps the name and picture of its template.
        if (!unlocked) continue;
        const BoatsScriptableObject::Boat& boat = table->boats[static_cast<std::size_t>(power)];
        if (element->boatName) element->boatName->setText(boat.boatName);
        if (element->boatImage) element->boatImage->sprite = boat.boatSprite;
    }
}
