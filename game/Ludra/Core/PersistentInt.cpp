/*
 * Carries an int between the settings store and the base class's cached value, passing the default
 * along with the read. The number is handed over unchanged, without a range check.
 */
#include "Ludra/Core/PersistentInt.h"

#include "engine/storage/SettingsStore.h"

namespace Ludra::Core {

PersistentInt::PersistentInt(std::string key) : PersistentInt(std::move(key), 0) {}

PersistentInt::PersistentInt(std::string key, int defaultValue) : PersistentProperty(std::move(key), defaultValue) {}

int PersistentInt::OnRetrieveValue() { return engine::SettingsStore::instance().getInt(key, defaultValue); }

void PersistentInt::OnSaveValue(const int& newValue) { engine::SettingsStore::instance().setInt(key, newValue); }

} // namespace Ludra::Core
