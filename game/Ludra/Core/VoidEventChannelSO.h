#pragma once
#include "Ludra/Core/DescriptionSO.h"

#include "engine/core/Event.h"

namespace Ludra::Core {

class VoidEventChannelSO final : public DescriptionSO {
public:
    engine::Event<> OnEventRaised;

    // Every listener, in the order they were added.
    void RaiseEvent() {
        if (OnEventRaised.listenerCount() > 0) {
            OnEventRaised.raise();
        }
    }

    static void describe(engine::Fields<VoidEventChannelSO>& f) { f.base<DescriptionSO>(); }
};

} // namespace Ludra::Core
