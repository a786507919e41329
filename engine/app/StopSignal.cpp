/*
 * Keeps the first stop signal in one lock-free atomic, which the handler writes and received()
 * polls.
 */
#include "engine/app/StopSignal.h"

#include <atomic>
#include <csignal>

namespace engine {
namespace {

std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler may only touch a lock-free atomic");

void setHandler(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets many interrupted system calls resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

// Only async-signal-safe work here: an atomic store and sigaction.
extern "C" void recordStopSignal(int signal) {
    // Stores only while the value is still 0, so a SIGTERM (15) arriving after SIGINT (2) leaves
    // 2.
    int none = 0;
    stopSignal.compare_exchange_strong(none, signal, std::memory_order_relaxed);
    setHandler(SIGINT, SIG_DFL);
    setHandler(SIGTERM, SIG_DFL);
}

} // namespace

void StopSignal::install() {
    setHandler(SIGINT, recordStopSignal);
    setHandler(SIGTERM, recordStopSignal);
}

int StopSignal::received() { return stopSignal.load(std::memory_order_relaxed); }

} // namespace engine
