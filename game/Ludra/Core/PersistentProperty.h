#pragma once
// A typed value kept in the settings store under one key. The store is read once, lazily; every
// write goes straight through, so nothing is lost when the game is killed.
#include <string>
#include <utility>

namespace Ludra::Core {

template <class T> class PersistentProperty {
public:
    virtual ~PersistentProperty() = default;

    const T& Value() {
        if (!initialized) {
            value = OnRetrieveValue();
            initialized = true;
        }
        return value;
    }

    // Leaves `initialized` alone on purpose: a read after a first write fetches the stored value again.
    void Value(T newValue) {
        value = std::move(newValue);
        OnSaveValue(value);
    }

    const std::string& Key() const { return key; }

protected:
    PersistentProperty(std::string key, T defaultValue) : key(std::move(key)), defaultValue(std::move(defaultValue)) {}

    virtual T OnRetrieveValue() = 0;
    virtual void OnSaveValue(const T& newValue) = 0;

    std::string key;
    T defaultValue;

private:
    bool initialized = false;
    T value{};
};

} // namespace Ludra::Core
