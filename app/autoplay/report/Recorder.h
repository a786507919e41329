#pragma once
#include "app/autoplay/report/ReportLevel.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <utility>

namespace engine {
class World;
}

// One feature's part of the run report. It listens to its feature's static game events for as long as
// it lives and writes what it hears into the level in progress; outside a level (the boot and
// transition scenes) it writes nothing. RunReport tells it when a level begins, each frame of the
// level, and when the level ends.
class Recorder {
public:
    Recorder() = default;
    virtual ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // `level` is filled until endLevel; the recorder puts its columns' starting values into it.
    void beginLevel(ReportLevel& level, engine::World& world);
    // After World::frame, for every frame of the level.
    void observeFrame(engine::World& world);
    // `sceneLeft`: the game moved on to another scene (rather than the run ending in this one).
    void endLevel(bool sceneLeft);

protected:
    // Adds `handler(ReportLevel&, event arguments...)` to a game event until the recorder goes; it is
    // called only during a level. Game events are listened to, never raised, from here. The listener is
    // tied to the recorder's life rather than taken off the event, so an event that goes first (the
    // publishing SDK's, uninstalled before the report) is never reached again.
    template <class Event, class Handler> void record(Event& event, Handler handler) {
        event.add(life_, [this, handler = std::move(handler)](auto&&... arguments) {
            if (level_) handler(*level_, arguments...);
        });
    }

private:
    virtual void levelBegan(ReportLevel&, engine::World&) {}
    virtual void frameObserved(ReportLevel&, engine::World&) {}
    virtual void levelEnded(ReportLevel&, bool /*sceneLeft*/) {}

    ReportLevel* level_ = nullptr;
    engine::Object life_;
};
