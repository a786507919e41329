/*
 * Gives an effect object a limited life: creation measures the longest particle lifetime below it,
 * and each enabling starts a wait of that length, after which the object is destroyed or switched
 * off for reuse.
 */
#include "Quirn/Feedback/FeedbackObject.h"

#include "engine/content/ComponentRegistry.h"

namespace Quirn::Common {

void FeedbackObject::describe(engine::Fields<FeedbackObject>& f) {
    f.field("destroy", &FeedbackObject::destroy);
    f.field("feedbacks", &FeedbackObject::feedbacks);
}

void FeedbackObject::onCreate() {
    // The list is rebuilt from the children, so entries bound from content do not survive.
    feedbacks.clear();
    for (engine::ParticleSystem* system : gameObject().getComponentsInChildren<engine::ParticleSystem>())
        feedbacks.emplace_back(system);
    // With no particle system at all the object switches off on the next frame.
    _maxLifeTime = 0.0f;
    for (std::size_t i = 0; i < feedbacks.size(); ++i) {
        // Upper limits of 0.5, 2 and 1 seconds give a wait of 2.
        const float lifetime = feedbacks[i]->startLifetime.constantMax();
        if (i == 0 || lifetime > _maxLifeTime) _maxLifeTime = lifetime;
    }
}

void FeedbackObject::onEnable() { startRoutine(DisableAfterLifetime()); }

engine::Routine FeedbackObject::DisableAfterLifetime() {
    co_await engine::wait::seconds(_maxLifeTime);
    if (destroy) engine::destroy(gameObject());
    else gameObject().setActive(false);
}

} // namespace Quirn::Common

ENGINE_COMPONENT(Quirn::Common::FeedbackObject, "FeedbackObject");
