/*
 * Stores a yes/no setting as the integer 1 or 0. The base class asks for the stored value on the
 * first read and calls the save on every write; a key that is absent gives the default.
 */
#include "Ludra/Core/PersistentBool.h"

#include "engine/storage/SettingsStore.h"

namespace Ludra::Core {

PersistentBool::PersistentBool(std::string key) : PersistentBool(std::move(key), false) {}

PersistentBool::PersistentBool(std::string key, bool defaultValue) : PersistentProperty(std::move(key), defaultValue) {}

// Stored as an integer; any non-zero value reads as true.
bool PersistentBool::OnRetrieveValue() {
    auto& store = engine::SettingsStore::instance();
    if (!store.hasKey(key)) {
        return defaultValue;
    }
    return store.getInt(key, defaultValue ? 1 : 0) != 0;
}

void PersistentBool::OnSaveValue(const bool& newValue) {
    engine::SettingsStore::instance().setInt(key, newValue ? 1 : 0);
}

} // namespace Ludra::Core
