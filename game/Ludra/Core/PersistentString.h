/*
 * A string setting under one key, loaded on the first Value() call; the default is an empty string
 * unless given.
 */
#pragma once
#include "Ludra/Core/PersistentProperty.h"

#include <string>

namespace Ludra::Core {

class PersistentString : public PersistentProperty<std::string> {
public:
    explicit PersistentString(std::string key);
    PersistentString(std::string key, std::string defaultValue);

protected:
    std::string OnRetrieveValue() override;
    void OnSaveValue(const std::string& newValue) override;
};

} // namespace Ludra::Core
