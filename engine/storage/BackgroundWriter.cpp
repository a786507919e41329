/*
 * Runs saves on one worker thread while the start count is above zero, otherwise on the caller's
 * thread. write() queues a job and signals wake_; run() takes jobs from the front and signals
 * idle_ when none is left, which flush() waits for. mutex_ guards the queue, count and flags, but
 * the worker releases it while writing a file.
 */
#include "engine/storage/BackgroundWriter.h"

#include "engine/storage/FileSystem.h"

#include <exception>

namespace engine {

BackgroundWriter& BackgroundWriter::instance() {
    static BackgroundWriter writer;
    return writer;
}

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable()) return;
        // Collapses nested starts into one, so the single stop() below reaches zero and joins: 3
        // becomes 1, then 0.
        starts_ = 1;
    }
    stop();
}

void BackgroundWriter::start() {
    std::lock_guard lock(mutex_);
    if (starts_++ > 0) return;
    stopping_ = false;
    thread_ = std::thread([this] { run(); });
}

void BackgroundWriter::stop() {
    {
        std::lock_guard lock(mutex_);
        if (starts_ == 0 || --starts_ > 0) return;
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

bool BackgroundWriter::running() const {
    std::lock_guard lock(mutex_);
    return starts_ > 0;
}

bool BackgroundWriter::write(std::filesystem::path path, std::function<std::string()> make, Outcome outcome) {
    Job job{std::move(path), std::move(make), std::move(outcome)};
    {
        std::lock_guard lock(mutex_);
        if (starts_ > 0) {
            queue_.push_back(std::move(job));
            wake_.notify_one();
            return true;
        }
    }
    return writeNow(job);
}

void BackgroundWriter::flush() {
    std::unique_lock lock(mutex_);
    // busy_ is needed because the last job leaves the queue before it is written. Called from a
    // job's own make or outcome on the writer thread, this would wait forever.
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

bool BackgroundWriter::writeNow(Job& job) {
    try {
        FileSystem::replaceAtomically(job.path, job.make());
    } catch (const std::exception& failure) {
        const std::string reason = failure.what();
        if (job.outcome) job.outcome(&reason);
        return false;
    }
    if (job.outcome) job.outcome(nullptr);
    return true;
}

// Stopping still writes what is queued: a save asked for is a save made.
void BackgroundWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) break;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        writeNow(job);
        lock.lock();
        // Cleared only after the job's outcome has run, so flush() waits for that callback too.
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
    idle_.notify_all();
}

} // namespace engine
