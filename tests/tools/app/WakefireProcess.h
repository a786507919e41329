#pragma once
// The real executable run from a test: to its end (popen), or in the background with its output read as
// it comes, so a test can act once a line shows. Windowed runs draw into an offscreen GL context.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace wakefire_process {

// A sanitized executable with a window is not leak-checked: the GL loaders unload their drivers before
// the leak report, which then cannot tell the drivers' one-off allocations from ours (the test programs
// pin the drivers for this, tests/support/GlDriversStayLoaded.cpp; the executable does not).
inline bool windowed(const std::string& arguments) { return arguments.find("--headless") == std::string::npos; }
inline std::string windowedSanitizerOptions() {
    const char* options = std::getenv("ASAN_OPTIONS");
    return std::string(options ? options : "") + ":detect_leaks=0";
}

struct RunResult {
    int status = -1;
    std::string output;
};

// `environment` (NAME=value ...) is put before the command.
inline RunResult runWakefire(const std::string& arguments, const std::string& environment = "") {
    RunResult run;
    const std::string command =
        "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " +
        (windowed(arguments) ? "ASAN_OPTIONS='" + windowedSanitizerOptions() + "' " : std::string()) + environment + " " +
        WAKEFIRE_BINARY + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

inline bool noWindow(const RunResult& run) { return run.output.find("cannot open a window") != std::string::npos; }

// A scratch folder of the test's own, gone with it.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / ("wakefire-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// A run in the background whose output is read as it comes, so a test can act once it shows a line.
class BackgroundRun {
public:
    explicit BackgroundRun(const std::string& arguments) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(pipeEnds[1], 1);
            ::dup2(pipeEnds[1], 2);
            ::close(pipeEnds[0]);
            ::close(pipeEnds[1]);
            ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
            ::setenv("ALSOFT_DRIVERS", "null", 1);
            if (windowed(arguments)) ::setenv("ASAN_OPTIONS", windowedSanitizerOptions().c_str(), 1);
            const std::string command = std::string("exec ") + WAKEFIRE_BINARY + " " + arguments;
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeEnds[1]);
        output_ = pipeEnds[0];
    }
    ~BackgroundRun() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) ::close(output_);
    }

    // Reads output until `text` shows (true) or the run closes its output or `limit` passes (false).
    bool waitFor(const std::string& text, std::chrono::seconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (text.empty() || log_.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !readSome(static_cast<int>(left.count()))) return false;
        }
        return true;
    }
    // Sends `signal`, then reads to the end; the exit status, -1 if the run did not exit by itself in time.
    int stopWith(int signal, std::chrono::seconds limit) {
        ::kill(pid_, signal);
        waitFor("", limit); // to the end of the output
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int status = 0;
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool started() const { return pid_ > 0 && output_ >= 0; }
    const std::string& output() const { return log_; }

private:
    bool readSome(int waitMs) {
        pollfd ready{output_, POLLIN, 0};
        if (::poll(&ready, 1, waitMs) <= 0) return false;
        char buffer[4096];
        const ssize_t got = ::read(output_, buffer, sizeof buffer);
        if (got <= 0) return false;
        log_.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    pid_t pid_ = -1;
    int output_ = -1;
    bool reaped_ = false;
    std::string log_;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace wakefire_process
