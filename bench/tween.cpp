// Cost per frame of many running tweens: the tween update alone, on one transform each.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/TweenSystem.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

// Endless tweens so every one is still running in each measured frame.
void startMoves(int count) {
    for (int i = 0; i < count; ++i) {
        Transform& t = GameObject::create("moved").transform();
        // Durations run from 0.5 to 0.599 seconds by index (i = 250 gives 0.55), so the tweens
        // don't all turn round in the same frame.
        tween::move(t, glm::vec3(static_cast<float>(i), 2, 0), 0.5f + 0.001f * static_cast<float>(i % 100))
            .loops(-1, LoopType::Yoyo);
    }
}

void startMixed(int count, std::vector<float>& values) {
    // Sized in full before any tween is made, because the value tweens below keep pointers to its
    // elements. The vector must not be resized while they are being advanced.
    values.assign(static_cast<std::size_t>(count), 0.0f);
    for (int i = 0; i < count; ++i) {
        Transform& t = GameObject::create("mixed").transform();
        // The four kinds take turns, so a count of 10000 gives 2500 of each.
        switch (i % 4) {
        case 0: tween::localMoveX(t, 3.0f, 0.7f).ease(Ease::InOutSine).loops(-1, LoopType::Yoyo); break;
        case 1: tween::localRotate(t, {0, 0, 360}, 2.0f, RotateMode::FastBeyond360).loops(-1); break;
        case 2: tween::punchScale(t, glm::vec3(0.1f), 1.0f, 1, 0.5f).loops(-1); break;
        default: {
            // Both lambdas copy this pointer; capturing the loop's own variables by reference
            // would leave them dangling after the iteration.
            float* value = &values[static_cast<std::size_t>(i)];
            tween::to([value] { return *value; }, [value](float v) { *value = v; }, 1.0f, 0.4f)
                .loops(-1, LoopType::Yoyo);
        }
        }
    }
}

void TweenUpdateMoves(benchmark::State& state) {
    World world;
    startMoves(static_cast<int>(state.range(0)));
    TweenSystem& system = TweenSystem::of(world);
    system.advance(kFrame, kFrame); // every tween has started
    for (auto _ : state) system.advance(kFrame, kFrame);
    // Counts one item per tween and frame, so the reported rate is tween updates per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TweenUpdateMoves)->Arg(10000)->Unit(benchmark::kMicrosecond);

void TweenUpdateMixed(benchmark::State& state) {
    World world;
    std::vector<float> values;
    startMixed(static_cast<int>(state.range(0)), values);
    TweenSystem& system = TweenSystem::of(world);
    // One step before timing keeps the first-frame start work out of the loop.
    system.advance(kFrame, kFrame);
    for (auto _ : state) system.advance(kFrame, kFrame);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TweenUpdateMixed)->Arg(10000)->Unit(benchmark::kMicrosecond);

void TweenUpdateInSequences(benchmark::State& state) {
    World world;
    const int count = static_cast<int>(state.range(0));
    // Each sequence holds two tweens, so half the count gives the full number: 10000 makes 5000
    // sequences. The item count below therefore uses count, not the number of sequences.
    for (int i = 0; i < count / 2; ++i) {
        Transform& t = GameObject::create("sequenced").transform();
        // The two moves play one after the other, 0.5 seconds per pass, and Yoyo then runs the
        // pass backwards.
        tween::sequence()
            .append(tween::moveY(t, 3.0f, 0.25f))
            .append(tween::moveY(t, 1.2f, 0.25f))
            .loops(-1, LoopType::Yoyo);
    }
    TweenSystem& system = TweenSystem::of(world);
    system.advance(kFrame, kFrame);
    for (auto _ : state) system.advance(kFrame, kFrame);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(TweenUpdateInSequences)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Creating short tweens and running them to their end, as a busy frame does.
void TweenCreateAndFinish(benchmark::State& state) {
    World world;
    Transform& t = GameObject::create("target").transform();
    TweenSystem& system = TweenSystem::of(world);
    for (auto _ : state) {
        // 0.01 seconds is shorter than the frame of about 0.0167, so the single advance below
        // carries each tween past its end and none should pile up for the next iteration.
        for (int i = 0; i < state.range(0); ++i) tween::moveX(t, 1.0f, 0.01f);
        system.advance(kFrame, kFrame);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TweenCreateAndFinish)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
