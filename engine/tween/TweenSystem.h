#pragma once
#include "engine/core/World.h"
#include "engine/tween/TweenCore.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// Runs every tween of a world once a frame, after the routines, on scaled game time (or real time
// for tweens that ask for it). A tween counts time from when it was made, as a routine's wait does:
// one made between frames gets the next frame's time; one made during a frame (in a hook, a routine
// or a tween callback) first moves on the next frame, so a 0.5 s tween and a 0.5 s wait started
// together end on the same frame. Time scale 0 freezes every scaled tween. The tween functions find
// the system with `world.system<TweenSystem>()` and install one on first use.
class TweenSystem final : public WorldSystem {
public:
    explicit TweenSystem(World* world = nullptr) : world_(world) {}

    static TweenSystem& of(World& world);

    void update(float deltaTime) override;
    // One step of every tween, those made this frame included (benchmarks step the tweens alone).
    void advance(float scaledDelta, float unscaledDelta);

    void add(std::shared_ptr<detail::TweenCore> core);

    // Visits every tween that is running and not nested in a sequence, in creation order. Tweens
    // created while visiting are not visited; the visitor may end tweens.
    template <class F> void forEachActive(F&& visit) {
        const std::size_t count = cores_.size();
        for (std::size_t i = 0; i < count; ++i) {
            const std::shared_ptr<detail::TweenCore> core = cores_[i];
            if (!core->isKilled() && !core->isNested()) visit(*core);
        }
    }

    std::size_t activeCount() const;

private:
    static constexpr long kEveryTween = -2;
    // Steps the tweens made before `frame` (every tween for kEveryTween).
    void step(float scaledDelta, float unscaledDelta, long frame);
    World* currentWorld() const;
    void compact();

    World* world_;
    std::vector<std::shared_ptr<detail::TweenCore>> cores_;
};

} // namespace engine
