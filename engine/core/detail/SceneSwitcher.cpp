/*
 * Switches scenes either at once through activate() or later: request() parks one operation, and
 * switchIfAllowed() carries it out in a later frame once it is allowed. Both paths meet in
 * activateChecked(), which asks the source about the new scene before it unloads the old one. A
 * scene that fails gets one attempt at the fallback.
 */
#include "engine/core/detail/SceneSwitcher.h"

#include "engine/core/Log.h"
#include "engine/core/detail/WorldState.h"

namespace engine {

World::SceneSwitcher::SceneSwitcher(World& world) : world_(world) {}

std::shared_ptr<SceneLoadOperation> World::SceneSwitcher::request(std::string_view name, long requestedFrame) {
    // A second request before the switch takes the place of the first, whose scene is then no
    // longer switched to.
    pending_ = std::make_shared<SceneLoadOperation>(std::string(name), requestedFrame);
    return pending_;
}

void World::SceneSwitcher::switchIfAllowed() {
    if (!pending_ || !pending_->allowSceneActivation) return;
    // A background load takes at least one frame.
    if (world_.clock_.frameCount <= pending_->requestedFrame_) return;
    // Taken out before activating, so a request made during the switch stays pending for a later
    // frame.
    const auto operation = std::move(pending_);
    pending_.reset();
    activate(operation->sceneName());
    operation->done_ = true;
}

bool World::SceneSwitcher::activate(const std::string& name) {
    if (activateChecked(name)) return true;
    return recoverFromFailedSwitch(name);
}

bool World::SceneSwitcher::recoverFromFailedSwitch(const std::string& name) {
    ++failedSwitches_;
    if (fallback_.empty() || fallback_ == name) return false;
    log::error("Scene '{}' failed; going to '{}' instead", name, fallback_);
    // Not activate(): a fallback that fails too must not start another recovery.
    return activateChecked(fallback_);
}

bool World::SceneSwitcher::activateChecked(const std::string& name) {
    if (!exists(name)) {
        const std::string where = source_ ? source_->location() : std::string();
        if (where.empty()) log::error("Scene '{}' is not part of the game", name);
        else log::error("Scene '{}' is not part of the game (looked in {})", name, where);
        return false;
    }
    if (!source_->check(world_, name)) {
        log::error("Scene '{}' could not be built; the current scene stays", name);
        return false;
    }
    // From here the old scene's objects are gone, so a failed build can no longer leave it
    // standing.
    world_.state().unloadSceneObjects();
    active_ = name;
    world_.clock_.sceneLoadTime = world_.clock_.time;
    bool built = false;
    {
        // Scoped so that the batch ends before systems and listeners hear of the scene.
        ActivationBatch batch(world_);
        built = source_->build(world_, name);
    }
    if (!built) {
        log::error("Scene '{}' could not be built", name);
        return false;
    }
    log::info("Scene '{}' is active", name);
    world_.state().forEachSystem([&](WorldSystem& system) { system.sceneLoaded(name); });
    world_.sceneActivated.raise(name);
    return true;
}

} // namespace engine
