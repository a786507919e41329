#include "engine/core/detail/RoutineScheduler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/detail/TimeTolerance.h"

#include <algorithm>
#include <string>

namespace engine {

using detail::kTimeTolerance;

struct World::RoutineScheduler::Entry {
    std::uint64_t id;
    Ref<Component> host;
    const Component* hostAddress;
    std::vector<Routine::Handle> stack; // root first, innermost nested routine last
    Phase phase = Phase::Frame;
    double resumeAt = 0;
    bool realtime = false;
    long issuedFrame = 0;
    long issuedStep = 0;
    long issuedPass = 0;
    bool finished = false;
    bool running = false; // inside its step or its wait condition: the frames must outlive the call

    Routine::Handle leaf() const { return stack.back(); }
};

World::RoutineScheduler::RoutineScheduler(const Clock& clock) : clock_(clock) {}

World::RoutineScheduler::~RoutineScheduler() = default;

RoutineHandle World::RoutineScheduler::start(Component& host, Routine routine) {
    if (!routine.valid()) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = ++lastId_;
    entry->host = Ref<Component>(host);
    entry->hostAddress = &host;
    entry->stack.push_back(routine.release());
    Entry& started = *entry;
    entries_.push_back(std::move(entry));
    const RoutineHandle handle{started.id};
    resume(started);
    return handle;
}

void World::RoutineScheduler::resume(Entry& entry) {
    while (!entry.finished) {
        Routine::Handle leaf = entry.leaf();
        leaf.promise().waiting = false;
        entry.running = true;
        leaf.resume();
        entry.running = false;
        if (entry.finished) {
            destroyFrames(entry); // stopped from inside its own step
            return;
        }
        if (leaf.done()) {
            if (entry.stack.size() == 1) {
                if (leaf.promise().error) logError(entry, leaf.promise().error);
                finish(entry);
                return;
            }
            entry.stack.pop_back(); // the parent's await takes the child's frame and result
            continue;
        }
        if (auto* nested = std::get_if<detail::WaitNested>(&leaf.promise().wait)) {
            entry.stack.push_back(Routine::Handle::from_address(nested->child.address()));
            continue;
        }
        scheduleWait(entry);
        return;
    }
}

void World::RoutineScheduler::scheduleWait(Entry& entry) {
    const detail::Wait& wait = entry.leaf().promise().wait;
    entry.issuedFrame = clock_.frameCount;
    entry.issuedStep = physicsSteps_;
    entry.issuedPass = endOfFramePasses_;
    entry.realtime = false;
    if (std::holds_alternative<detail::WaitPhysicsStep>(wait)) {
        entry.phase = Phase::PhysicsStep;
    } else if (std::holds_alternative<detail::WaitEndOfFrame>(wait)) {
        entry.phase = Phase::EndOfFrame;
    } else {
        entry.phase = Phase::Frame;
        if (const auto* seconds = std::get_if<detail::WaitSeconds>(&wait)) entry.resumeAt = clock_.time + seconds->seconds;
        if (const auto* seconds = std::get_if<detail::WaitRealtimeSeconds>(&wait)) {
            entry.resumeAt = clock_.unscaledTime + seconds->seconds;
            entry.realtime = true;
        }
    }
}

bool World::RoutineScheduler::ready(Entry& entry, Phase phase, const Clock& clock) {
    if (entry.finished || entry.phase != phase) return false;
    switch (phase) {
    case Phase::PhysicsStep: return physicsSteps_ > entry.issuedStep;
    case Phase::EndOfFrame: return endOfFramePasses_ >= entry.issuedPass;
    case Phase::Frame: break;
    }
    if (clock.frameCount <= entry.issuedFrame) return false;
    const detail::Wait& wait = entry.leaf().promise().wait;
    if (std::holds_alternative<detail::WaitSeconds>(wait)) return clock.time + kTimeTolerance >= entry.resumeAt;
    if (std::holds_alternative<detail::WaitRealtimeSeconds>(wait))
        return clock.unscaledTime + kTimeTolerance >= entry.resumeAt;
    if (std::holds_alternative<detail::WaitUntil>(wait)) return conditionHolds(entry);
    return true;
}

bool World::RoutineScheduler::conditionHolds(Entry& entry) {
    const auto& until = std::get<detail::WaitUntil>(entry.leaf().promise().wait);
    bool holds = false;
    // The condition lives in the routine's frame: it may stop the routine, but not free its own code.
    entry.running = true;
    const bool ok = guardedCall("routine wait condition", [&] { holds = until.condition(); });
    entry.running = false;
    if (entry.finished) {
        destroyFrames(entry);
        return false;
    }
    if (!ok) {
        finish(entry); // a failing condition ends its routine, as an error inside it would
        return false;
    }
    return holds;
}

void World::RoutineScheduler::logError(const Entry& entry, const std::exception_ptr& error) const {
    // The host may be gone: a step can destroy its own object before it throws.
    const Component* host = entry.host.get();
    const std::string where = host ? host->gameObject().name() : std::string("a destroyed object");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        log::error("Routine on '{}' ended with an error: {}", where, caught.what());
    } catch (...) {
        log::error("Routine on '{}' ended with an unknown error", where);
    }
}

void World::RoutineScheduler::resume(Phase phase) {
    // The clock and the rare ending of a routine whose host is gone are written so that the loop keeps
    // the clock in a register: a pass looks at every routine, twice a frame and once a physics step.
    const Clock& clock = clock_;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry* entry = entries_[i].get();
        if (!entry->host) [[unlikely]] {
            finish(*entry);
            continue;
        }
        if (!ready(*entry, phase, clock)) continue;
        resume(*entry);
    }
}

void World::RoutineScheduler::finish(Entry& entry) {
    if (entry.finished) return;
    entry.finished = true;
    // A routine that stops itself (or its host) mid-step is still running: resume() frees it after the step.
    if (!entry.running) destroyFrames(entry);
}

void World::RoutineScheduler::destroyFrames(Entry& entry) {
    if (entry.stack.empty()) return;
    // A child awaited but not yet entered belongs to no frame on the stack.
    const Routine::Handle leaf = entry.leaf();
    if (leaf.promise().waiting)
        if (const auto* nested = std::get_if<detail::WaitNested>(&leaf.promise().wait)) nested->child.destroy();
    // Innermost first: a parent's frame does not own its awaited child.
    for (auto it = entry.stack.rbegin(); it != entry.stack.rend(); ++it) it->destroy();
    entry.stack.clear();
}

// By index: destroying a routine's frame runs its locals' destructors, which may start routines.
void World::RoutineScheduler::stop(RoutineHandle handle) {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->id == handle.id) finish(*entries_[i]);
}

void World::RoutineScheduler::stopAllOf(const Component& host) {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->hostAddress == &host) finish(*entries_[i]);
}

void World::RoutineScheduler::stopAll() {
    for (std::size_t i = 0; i < entries_.size(); ++i) finish(*entries_[i]);
    entries_.clear();
}

std::size_t World::RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& entry) { return !entry->finished; }));
}

void World::RoutineScheduler::dropFinished() {
    std::erase_if(entries_, [](const auto& entry) { return entry->finished; });
}

} // namespace engine
