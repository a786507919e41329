#pragma once
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

// Takes whole-file saves off the frame: each is made and written by FileSystem::replaceAtomically
// (temporary file, fsync, rename, fsync of the folder) on a thread of its own, one after another in
// the order they were asked for. Until start() (and after stop()) a save is made and written at once,
// on the caller's thread, so tests and tools see each outcome as it happens.
class BackgroundWriter {
public:
    // What a save came to: null when written, else why not. Called on the thread that wrote it.
    using Outcome = std::function<void(const std::string* failure)>;

    static BackgroundWriter& instance();
    ~BackgroundWriter(); // writes what is still queued

    // From now on saves are queued. Nested calls count: the writer runs until the last stop().
    void start();
    // Writes everything queued, then saves are written at once again.
    void stop();
    bool running() const;

    // Replaces `path` with what `make` returns (a throw from it is a failure, the old file stays).
    // `make` runs where the file is written, so it must own what it reads. Returns the outcome when
    // written at once; true when queued (the outcome then goes to `outcome` alone).
    bool write(std::filesystem::path path, std::function<std::string()> make, Outcome outcome);
    // Returns once every save asked for so far is written (before reading or removing a saved file).
    void flush();

    // Keeps the writer running while it lives.
    class Running {
    public:
        Running() { instance().start(); }
        ~Running() { instance().stop(); }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
    };

private:
    struct Job {
        std::filesystem::path path;
        std::function<std::string()> make;
        Outcome outcome;
    };
    BackgroundWriter() = default;
    static bool writeNow(Job& job);
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    std::thread thread_;
    int starts_ = 0;
    bool busy_ = false; // a job taken off the queue is being written
    bool stopping_ = false;
};

} // namespace engine
