/*
 * A bool setting under one key, read and written through the base class's Value(); the default is
 * false unless given.
 */
#pragma once
#include "Ludra/Core/PersistentProperty.h"

namespace Ludra::Core {

class PersistentBool : public PersistentProperty<bool> {
public:
    explicit PersistentBool(std::string key);
    PersistentBool(std::string key, bool defaultValue);

protected:
    bool OnRetrieveValue() override;
    void OnSaveValue(const bool& newValue) override;
};

} // namespace Ludra::Core
