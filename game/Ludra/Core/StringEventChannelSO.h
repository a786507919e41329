/*
 * Fixes the generic event channel to a std::string payload and declares its own field description.
 */
#pragma once
#include "Ludra/Core/GenericEventChannelSO.h"

#include <string>

namespace Ludra::Core {

class StringEventChannelSO final : public GenericEventChannelSO<std::string> {
public:
    static void describe(engine::Fields<StringEventChannelSO>& f);
};

} // namespace Ludra::Core
