#include "engine/content/ContentEvent.h"

namespace engine {

void ContentEvent::invoke() {
    // A bound call may change the list (a copy of this object's owner is made, say): walk a snapshot.
    const std::vector<ContentBinding> bindings = bindings_;
    for (const ContentBinding& binding : bindings) binding.invoke(nullptr);
    listeners_.raise();
}

} // namespace engine
