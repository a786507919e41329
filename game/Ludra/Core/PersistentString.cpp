/*
 * Keeps a text setting in the settings store for the base class's cached value.
 */
#include "Ludra/Core/PersistentString.h"

#include "engine/storage/SettingsStore.h"

namespace Ludra::Core {

PersistentString::PersistentString(std::string key) : PersistentString(std::move(key), std::string()) {}

PersistentString::PersistentString(std::string key, std::string defaultValue)
    : PersistentProperty(std::move(key), std::move(defaultValue)) {}

std::string PersistentString::OnRetrieveValue() {
    auto& store = engine::SettingsStore::instance();
    // The test is for the key and not for empty text, so a string saved as empty is not replaced
    // here.
    if (!store.hasKey(key)) {
        return defaultValue;
    }
    return store.getString(key, defaultValue);
}

void PersistentString::OnSaveValue(const std::string& newValue) {
    engine::SettingsStore::instance().setString(key, newValue);
}

} // namespace Ludra::Core
