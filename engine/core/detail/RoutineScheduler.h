#pragma once
#include "engine/core/Routine.h"
#include "engine/core/World.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// The routines components started, each resumed by the frame at the point its wait names.
class World::RoutineScheduler {
public:
    // Where in the frame a wait ends.
    enum class Phase { Frame, PhysicsStep, EndOfFrame };

    explicit RoutineScheduler(const Clock& clock);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once until its first wait.
    RoutineHandle start(Component& host, Routine routine);
    void stop(RoutineHandle handle);
    void stopAllOf(const Component& host);
    // The world's end: every routine stops and its frames are freed.
    void stopAll();

    // Resumes the routines whose wait ends at this phase; routines started during the pass wait their turn.
    void resume(Phase phase);
    void countPhysicsStep() { ++physicsSteps_; }
    void countEndOfFramePass() { ++endOfFramePasses_; }
    void dropFinished();
    std::size_t runningCount() const;

private:
    struct Entry;

    void resume(Entry& entry);
    void scheduleWait(Entry& entry);
    bool ready(Entry& entry, Phase phase, const Clock& clock);
    bool conditionHolds(Entry& entry);
    void logError(const Entry& entry, const std::exception_ptr& error) const;
    void finish(Entry& entry);
    void destroyFrames(Entry& entry);

    const Clock& clock_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t lastId_ = 0;
    long endOfFramePasses_ = 0;
    long physicsSteps_ = 0;
};

} // namespace engine
