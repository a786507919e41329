/*
 * Fixes the generic event channel to int and gives it a field description.
 */
#pragma once
#include "Ludra/Core/GenericEventChannelSO.h"

namespace Ludra::Core {

class IntEventChannelSO final : public GenericEventChannelSO<int> {
public:
    static void describe(engine::Fields<IntEventChannelSO>& f);
};

} // namespace Ludra::Core
