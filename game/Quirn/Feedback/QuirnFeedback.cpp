/*
 * Starts or stops a whole list of particle systems in list order and registers the list and both
 * actions by name; entries are dereferenced unchecked, so each one must be set.
 */
#include "Quirn/Feedback/QuirnFeedback.h"

#include "engine/content/ComponentRegistry.h"

namespace Quirn::Common {

void QuirnFeedback::describe(engine::Fields<QuirnFeedback>& f) {
    f.field("particleSystems", &QuirnFeedback::particleSystems);
    f.method("Play", &QuirnFeedback::Play);
    f.method("Stop", &QuirnFeedback::Stop);
}

void QuirnFeedback::Play() {
    for (const auto& system : particleSystems) system->play();
}

void QuirnFeedback::Stop() {
    for (const auto& system : particleSystems) system->stop();
}

} // namespace Quirn::Common

ENGINE_COMPONENT(Quirn::Common::QuirnFeedback, "QuirnFeedback");
