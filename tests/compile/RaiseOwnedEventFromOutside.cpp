// Must not compile: raising a class's static event from outside the class that owns it.
// Refused with: raise\(.* is private within this context
#include "engine/core/Event.h"

namespace probe {
class Door {
public:
    static inline engine::OwnedEvent<Door, int> openedEvent;
};

void slam() { Door::openedEvent.raise(1); }
} // namespace probe
