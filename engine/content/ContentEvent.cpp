#include "engine/content/ContentEvent.h"

namespace engine {

void ContentEvent::invoke() {
    // A bound call may change the list (a copy of this object's owner is made, say) or destroy the
    // object this event belongs to: walk copies of both.
    const std::vector<ContentBinding> bindings = bindings_;
    const auto listeners = sharedListeners();
    for (const ContentBinding& binding : bindings) binding.invoke(nullptr);
    listeners->raise();
}

} // namespace engine
