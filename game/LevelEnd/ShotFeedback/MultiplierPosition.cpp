/*
 * Keeps in the settings store whether a mark has been shot. A stored 1 means shot and a missing
 * entry reads as 0, so a new mark starts active.
 */
#include "LevelEnd/ShotFeedback/MultiplierPosition.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/storage/SettingsStore.h"

ENGINE_COMPONENT(MultiplierPosition, "MultiplierPosition");

void MultiplierPosition::describe(engine::Fields<MultiplierPosition>& f) {
    f.field("setPositionOnStart", &MultiplierPosition::setPositionOnStart);
    f.field("position", &MultiplierPosition::position);
}

// The object's name is the storage key: marks sharing a name share one state, and renaming one
// loses its record.
const std::string& MultiplierPosition::Key(const MultiplierPosition& mark) { return mark.gameObject().name(); }

// Read when created as well as started: a ring may be placed in the frame the marks arrive.
void MultiplierPosition::onCreate() { _isActive = engine::SettingsStore::instance().getInt(Key(*this), 0) != 1; }

void MultiplierPosition::onStart() {
    if (setPositionOnStart) transform().setPosition(position);
    _isActive = engine::SettingsStore::instance().getInt(Key(*this), 0) != 1;
}

void MultiplierPosition::Shot() {
    _isActive = false;
    engine::SettingsStore::instance().setInt(Key(*this), 1);
}
