#pragma once
// Resumable routines: C++20 coroutines hosted by a component, resumed by the world's frame loop.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <variant>

namespace engine {

class Routine;

namespace detail {

struct WaitNextFrame {};
struct WaitSeconds {
    double seconds;
};
struct WaitRealtimeSeconds {
    double seconds;
};
struct WaitPhysicsStep {};
struct WaitEndOfFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitNested {
    std::coroutine_handle<> child;
};

using Wait = std::variant<WaitNextFrame, WaitSeconds, WaitRealtimeSeconds, WaitPhysicsStep, WaitEndOfFrame, WaitUntil,
                          WaitNested>;

struct RoutinePromise {
    Wait wait = WaitNextFrame{};
    std::exception_ptr error;
    std::coroutine_handle<> parent;
    bool waiting = false;

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    template <class W> auto await_transform(W&& waitable);
    auto await_transform(Routine&& nested);
};

// Awaiter for every plain wait: records it on the promise and suspends back to the scheduler.
struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> handle) noexcept {
        handle.promise().wait = std::move(wait);
        handle.promise().waiting = true;
    }
    void await_resume() const noexcept {}
};

} // namespace detail

// The return type of a routine: `engine::Routine blink() { co_await wait::seconds(1); }`.
class Routine {
public:
    using promise_type = detail::RoutinePromise;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { destroy(); }

    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace wait {
// Scaled game time; zero or less waits for the next frame.
inline detail::WaitSeconds seconds(double s) { return {s}; }
inline detail::WaitRealtimeSeconds realtimeSeconds(double s) { return {s}; }
inline detail::WaitNextFrame nextFrame() { return {}; }
inline detail::WaitPhysicsStep physicsStep() { return {}; }
inline detail::WaitEndOfFrame endOfFrame() { return {}; }
// Checked once per frame after the frame calls; resumes on the first frame it holds.
inline detail::WaitUntil until(std::function<bool()> condition) { return {std::move(condition)}; }
inline detail::WaitUntil whileTrue(std::function<bool()> condition) {
    return {[c = std::move(condition)] { return !c(); }};
}
} // namespace wait

namespace detail {

inline Routine RoutinePromise::get_return_object() {
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

template <class W> auto RoutinePromise::await_transform(W&& waitable) {
    return WaitAwaiter{Wait(std::forward<W>(waitable))};
}

// Awaiting another routine runs it at once, in this routine's place, until it ends.
struct NestedAwaiter {
    Routine::Handle child;
    bool await_ready() const noexcept { return !child; }
    void await_suspend(std::coroutine_handle<RoutinePromise> handle) noexcept {
        child.promise().parent = handle;
        handle.promise().wait = WaitNested{child};
        handle.promise().waiting = true;
    }
    void await_resume() const {
        if (!child) return;
        std::exception_ptr error = child.promise().error;
        child.destroy();
        if (error) std::rethrow_exception(error);
    }
};

inline auto RoutinePromise::await_transform(Routine&& nested) { return NestedAwaiter{nested.release()}; }

} // namespace detail

// Identifies a started routine so it can be stopped.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

} // namespace engine
