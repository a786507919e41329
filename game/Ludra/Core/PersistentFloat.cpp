/*
 * Carries a float between the settings store and the base class's cached value. The default is
 * handed to the store with the read, so there is no separate key test here.
 */
#include "Ludra/Core/PersistentFloat.h"

#include "engine/storage/SettingsStore.h"

namespace Ludra::Core {

PersistentFloat::PersistentFloat(std::string key) : PersistentFloat(std::move(key), 0.0f) {}

PersistentFloat::PersistentFloat(std::string key, float defaultValue)
    : PersistentProperty(std::move(key), defaultValue) {}

float PersistentFloat::OnRetrieveValue() { return engine::SettingsStore::instance().getFloat(key, defaultValue); }

void PersistentFloat::OnSaveValue(const float& newValue) { engine::SettingsStore::instance().setFloat(key, newValue); }

} // namespace Ludra::Core
