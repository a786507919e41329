/*
 * An int setting under one key, loaded on the first Value() call; the default is 0 unless given.
 */
#pragma once
#include "Ludra/Core/PersistentProperty.h"

namespace Ludra::Core {

class PersistentInt : public PersistentProperty<int> {
public:
    explicit PersistentInt(std::string key);
    PersistentInt(std::string key, int defaultValue);

protected:
    int OnRetrieveValue() override;
    void OnSaveValue(const int& newValue) override;
};

} // namespace Ludra::Core
