// Cost of the frame loop itself: components with an update call, and routines waiting.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

namespace {

struct Spinner : engine::Component {
    float angle = 0;
    // The write to a member gives each update a small real effect, so the frame cost is mostly the
    // call itself.
    void onUpdate() override { angle += 1.0f; }
};

// Overrides no update, so the routines it starts are the load being measured.
struct Host : engine::Component {};

engine::Routine waitForever() {
    // At 0.016 s a frame, 1000 s lasts 62,500 frames, so nearly every timed frame finds the
    // routine still waiting.
    for (;;) co_await engine::wait::seconds(1000.0);
}

// The raw pointer is kept across suspensions, so the counter must outlive the last frame run.
engine::Routine tickEveryFrame(long* ticks) {
    for (;;) {
        ++*ticks;
        co_await engine::wait::nextFrame();
    }
}

void FrameWithUpdatingComponents(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < state.range(0); ++i) engine::GameObject::create("spinner").addComponent<Spinner>();
    // An untimed frame first, keeping first-frame work out of the loop.
    world.frame(0.016);
    for (auto _ : state) world.frame(0.016);
    // Ten iterations with 1000 components count as 10,000 items, giving a rate per component
    // update.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameWithUpdatingComponents)->Arg(1000)->Arg(10000);

void FrameWithWaitingRoutines(benchmark::State& state) {
    engine::World world;
    auto& host = engine::GameObject::create("host").addComponent<Host>();
    world.frame(0.016);
    for (int i = 0; i < state.range(0); ++i) host.startRoutine(waitForever());
    for (auto _ : state) world.frame(0.016);
}
BENCHMARK(FrameWithWaitingRoutines)->Arg(1000)->Arg(10000);

void FrameWithRoutinesResumingEveryFrame(benchmark::State& state) {
    engine::World world;
    auto& host = engine::GameObject::create("host").addComponent<Host>();
    world.frame(0.016);
    long ticks = 0;
    for (int i = 0; i < state.range(0); ++i) host.startRoutine(tickEveryFrame(&ticks));
    for (auto _ : state) world.frame(0.016);
    benchmark::DoNotOptimize(ticks);
}
BENCHMARK(FrameWithRoutinesResumingEveryFrame)->Arg(1000);

} // namespace
