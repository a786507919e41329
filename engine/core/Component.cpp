/*
 * Connects a component to its object and its world: enabling, routines, delayed calls and type
 * names. The component keeps its own flags, while the world state runs the activation and the
 * routines. Nearly everything goes through gameObject_, which is null until GameObject::attach
 * sets it, so a constructor must not call these methods.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/detail/WorldState.h"

#include <cxxabi.h>

namespace engine {
namespace {

// Both parameters are taken by value because the coroutine outlives the invokeAfter call that made
// it.
Routine delayedCall(double seconds, std::function<void()> call) {
    co_await wait::seconds(seconds);
    call();
}

} // namespace

Transform& Component::transform() const { return gameObject_->transform(); }

World& Component::world() const { return gameObject_->world(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Here only the flag changes; for a disabled object, GameObject::runActivationHooks hands its
    // components to the world state once it becomes active.
    if (!created_ || destroyQueued_ || !gameObject_->activeInHierarchy()) return;
    if (enabled)
        world().state().activateComponent(*this);
    else
        world().state().deactivateComponent(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && enableCalled_ && gameObject_->activeInHierarchy(); }

RoutineHandle Component::startRoutine(Routine routine) {
    if (!gameObject_->activeInHierarchy() || destroyQueued_) {
        log::warn("Routine not started: '{}' is inactive", gameObject_->name());
        return {};
    }
    return world().state().routines.start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) { world().state().routines.stop(handle); }

void Component::stopAllRoutines() { world().state().routines.stopAllOf(*this); }

RoutineHandle Component::invokeAfter(double seconds, std::function<void()> call) {
    return startRoutine(delayedCall(seconds, std::move(call)));
}

std::string simpleTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // __cxa_demangle allocates with malloc, so the text is copied first and then freed.
    std::free(demangled);
    // Template arguments go first, since rfind would otherwise hit a "::" inside them:
    // a::Box<b::Item> becomes a::Box, then Box.
    if (const auto angle = name.find('<'); angle != std::string::npos) name.resize(angle);
    if (const auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

std::string Component::typeName() const { return simpleTypeName(typeid(*this)); }

} // namespace engine
