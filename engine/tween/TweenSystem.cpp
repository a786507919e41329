/*
 * Keeps the tweens of a world and ticks them in the order they were added. update and advance both
 * lead to step, which ticks each eligible core and then calls compact to drop the ended and nested
 * ones. Removal waits until the pass is over, so indexes hold while callbacks add or end tweens.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <exception>

namespace engine {

TweenSystem& TweenSystem::of(World& world) {
    if (auto* installed = world.system<TweenSystem>()) return *installed;
    return world.addSystem(std::make_unique<TweenSystem>(&world));
}

void TweenSystem::update(float deltaTime) {
    World* world = currentWorld();
    if (!world) return step(deltaTime, deltaTime, kEveryTween);
    step(deltaTime, world->clock().unscaledDeltaTime, world->clock().frameCount);
}

void TweenSystem::advance(float scaledDelta, float unscaledDelta) { step(scaledDelta, unscaledDelta, kEveryTween); }

World* TweenSystem::currentWorld() const { return world_ ? world_ : (World::hasCurrent() ? &World::current() : nullptr); }

void TweenSystem::step(float scaledDelta, float unscaledDelta, long frame) {
    // By index over the tweens that existed when the pass began: callbacks may add more.
    const std::size_t count = cores_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Refers to the core, not to the vector slot, so it stays valid when a callback adds a
        // tween and the vector grows.
        detail::TweenCore& core = *cores_[i];
        if (core.isKilled() || core.isNested()) continue;
        // A tween stamped with frame 7 is skipped during frame 7 and first ticks in frame 8.
        if (frame != kEveryTween && core.createdOnFrame >= frame) continue; // this frame's time had passed
        try {
            core.tick(scaledDelta, unscaledDelta);
        } catch (const std::exception& error) {
            log::error("A tween was stopped by an error: {}", error.what());
            core.endSilently();
        } catch (...) {
            log::error("A tween was stopped by an unknown error");
            core.endSilently();
        }
    }
    compact();
}

void TweenSystem::add(std::shared_ptr<detail::TweenCore> core) {
    if (const World* world = currentWorld()) core->createdOnFrame = world->clock().frameCount;
    cores_.push_back(std::move(core));
}

void TweenSystem::compact() {
    // Nesting is not undone, so a nested tween can leave the list: seekInParent moves it from then
    // on.
    std::erase_if(cores_, [](const auto& core) { return core->isKilled() || core->isNested(); });
}

std::size_t TweenSystem::activeCount() const {
    return static_cast<std::size_t>(std::count_if(cores_.begin(), cores_.end(), [](const auto& core) {
        return !core->isKilled() && !core->isNested();
    }));
}

} // namespace engine
