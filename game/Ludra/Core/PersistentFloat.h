/*
 * A float setting under one key, loaded on the first Value() call; the default is 0 unless given.
 */
#pragma once
#include "Ludra/Core/PersistentProperty.h"

namespace Ludra::Core {

class PersistentFloat : public PersistentProperty<float> {
public:
    explicit PersistentFloat(std::string key);
    PersistentFloat(std::string key, float defaultValue);

protected:
    float OnRetrieveValue() override;
    void OnSaveValue(const float& newValue) override;
};

} // namespace Ludra::Core
