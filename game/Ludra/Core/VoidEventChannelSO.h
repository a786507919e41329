#pragma once
#include "Ludra/Core/DescriptionSO.h"

#include "engine/core/Event.h"

namespace Ludra::Core {

class VoidEventChannelSO final : public DescriptionSO {
public:
    // Listeners add themselves here; only RaiseEvent raises it.
    engine::OwnedEvent<VoidEventChannelSO> OnEventRaised;

    // Every listener, in the order they were added.
    void RaiseEvent() { OnEventRaised.raise(); }

    static void describe(engine::Fields<VoidEventChannelSO>& f) { f.base<DescriptionSO>(); }
};

} // namespace Ludra::Core
