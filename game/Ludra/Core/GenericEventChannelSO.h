#pragma once
// An event as a configuration asset: objects that share the asset can raise and listen to it
// without knowing each other. Meant for wiring in content; the game's own code uses static events.
// Listeners add themselves to OnEventRaised; only RaiseEvent raises it.
#include "Ludra/Core/DescriptionSO.h"

#include "engine/core/Event.h"

#include <utility>

namespace Ludra::Core {

template <class T> class GenericEventChannelSO : public DescriptionSO {
public:
    T eventData{};
    engine::OwnedEvent<GenericEventChannelSO, T> OnEventRaised;

    // Every listener, in the order they were added.
    void RaiseEvent(T argument) { OnEventRaised.raise(std::move(argument)); }

protected:
    GenericEventChannelSO() = default;
};

} // namespace Ludra::Core
