#include "engine/storage/FileSystem.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>
#include <mutex>
#include <set>
#include <stdexcept>
#include <system_error>

namespace engine {
namespace {

// Closes a POSIX descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor = -1) : descriptor_(descriptor) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return descriptor_; }
    explicit operator bool() const { return descriptor_ >= 0; }
    // Closes now and reports whether close succeeded (it can report a delayed write error).
    bool close() {
        if (descriptor_ < 0) return true;
        int result = ::close(descriptor_);
        descriptor_ = -1;
        return result == 0;
    }

private:
    int descriptor_;
};

std::string describeErrno(int error) { return std::strerror(error); }

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& file, const std::string& reason) {
    throw std::runtime_error(what + " '" + file.string() + "': " + reason);
}

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& file, int error) {
    fail(what, file, describeErrno(error));
}

const char* describeKind(mode_t mode) {
    if (S_ISLNK(mode)) return "it is a symbolic link";
    if (S_ISDIR(mode)) return std::strerror(EISDIR);
    if (S_ISFIFO(mode)) return "it is a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
    if (S_ISSOCK(mode)) return "it is a socket";
    return "it is not a regular file";
}

// A rename would put the new file in place of whatever the name holds: a link (not what it points
// at), a pipe, even a device node. Only a regular file or a free name may be replaced.
void refuseAnythingButARegularFile(const std::filesystem::path& file) {
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0) {
        if (errno == ENOENT) return;
        fail("cannot replace", file, errno);
    }
    if (!S_ISREG(status.st_mode)) fail("refusing to replace", file, describeKind(status.st_mode));
}

std::filesystem::path folderOf(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

std::string temporaryPrefixFor(const std::filesystem::path& file) { return "." + file.filename().string() + ".tmp-"; }

// This process's temporaries being written right now, by their counter: only these of our own are live.
class TemporariesInFlight {
public:
    static TemporariesInFlight& instance() {
        static TemporariesInFlight inFlight;
        return inFlight;
    }
    void add(unsigned counter) {
        std::lock_guard lock(mutex_);
        counters_.insert(counter);
    }
    void remove(unsigned counter) {
        std::lock_guard lock(mutex_);
        counters_.erase(counter);
    }
    bool contains(unsigned counter) {
        std::lock_guard lock(mutex_);
        return counters_.count(counter) != 0;
    }

private:
    std::mutex mutex_;
    std::set<unsigned> counters_;
};

// A temporary being written under one counter; it stops being live when this goes out of scope.
class TemporaryInFlight {
public:
    explicit TemporaryInFlight(unsigned counter) : counter_(counter) { TemporariesInFlight::instance().add(counter); }
    ~TemporaryInFlight() { TemporariesInFlight::instance().remove(counter_); }
    TemporaryInFlight(const TemporaryInFlight&) = delete;
    TemporaryInFlight& operator=(const TemporaryInFlight&) = delete;

private:
    unsigned counter_;
};

// A name that no other writer (thread or process) picks at the same moment: pid plus a counter,
// and O_EXCL below makes a clash fail instead of sharing a file.
std::filesystem::path temporaryNameFor(const std::filesystem::path& file, unsigned counter) {
    return folderOf(file) / (temporaryPrefixFor(file) + std::to_string(::getpid()) + "-" + std::to_string(counter));
}

// True for "PID-COUNTER" of a writer that is gone: another process no longer running, or one of ours
// not being written now (a crashed run whose pid we were given again).
bool abandoned(std::string_view suffix) {
    long pid = 0;
    unsigned counter = 0;
    const char* end = suffix.data() + suffix.size();
    auto parsed = std::from_chars(suffix.data(), end, pid);
    if (parsed.ec != std::errc() || parsed.ptr == end || *parsed.ptr != '-' || pid <= 0) return false;
    parsed = std::from_chars(parsed.ptr + 1, end, counter);
    if (parsed.ec != std::errc() || parsed.ptr != end) return false;
    if (pid == ::getpid()) return !TemporariesInFlight::instance().contains(counter);
    if (pid > std::numeric_limits<pid_t>::max()) return true;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void removeAbandonedTemporaries(const std::filesystem::path& file) {
    const std::string prefix = temporaryPrefixFor(file);
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folderOf(file), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (!abandoned(std::string_view(name).substr(prefix.size()))) continue;
        if (::unlink(entry->path().c_str()) != 0 && errno != ENOENT)
            log::warn("FileSystem: cannot remove the abandoned '{}': {}", entry->path().string(), describeErrno(errno));
    }
}

bool writeAll(int descriptor, std::string_view bytes) {
    const char* next = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = ::write(descriptor, next, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        next += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

} // namespace

bool FileSystem::exists(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::exists(file, error);
}

std::optional<std::string> FileSystem::readAll(const std::filesystem::path& file) {
    return readAll(file, std::numeric_limits<std::size_t>::max());
}

std::optional<std::string> FileSystem::readAll(const std::filesystem::path& file, std::size_t maxBytes,
                                               bool* tooLarge) {
    if (tooLarge) *tooLarge = false;
    auto refuseTooLarge = [&]() -> std::optional<std::string> {
        if (tooLarge) *tooLarge = true;
        return std::nullopt;
    };
    // Non-blocking, so a pipe put in the file's place does not wait for a writer; it is refused below.
    FileDescriptor descriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!descriptor) return std::nullopt;
    struct stat status {};
    if (::fstat(descriptor.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) return refuseTooLarge();

    // Straight into the string, asking for one byte more than the file holds: a regular file that
    // gives less has ended, so a file that did not change since fstat takes a single read.
    std::string bytes;
    std::size_t have = 0;
    std::size_t room = static_cast<std::size_t>(status.st_size) + 1;
    for (;;) {
        bytes.resize(have + room);
        const ssize_t got = ::read(descriptor.get(), bytes.data() + have, room);
        if (got < 0) {
            if (errno == EINTR) continue;
            log::error("FileSystem: cannot read '{}': {}", file.string(), describeErrno(errno));
            return std::nullopt;
        }
        if (static_cast<std::size_t>(got) > maxBytes - have) return refuseTooLarge();
        have += static_cast<std::size_t>(got);
        if (got == 0 || static_cast<std::size_t>(got) < room) break;
        room = 64 * 1024; // it grew since fstat: read on to its end
    }
    bytes.resize(have);
    return bytes;
}

void FileSystem::replaceAtomically(const std::filesystem::path& file, std::string_view bytes) {
    if (file.empty() || !file.has_filename()) fail("cannot replace", file, EINVAL);
    refuseAnythingButARegularFile(file);
    removeAbandonedTemporaries(file);

    static std::atomic<unsigned> counter{0};
    std::optional<TemporaryInFlight> inFlight;
    std::filesystem::path temporary;
    int created = -1;
    for (int attempt = 0; attempt < 100 && created < 0; ++attempt) {
        const unsigned next = counter.fetch_add(1);
        inFlight.emplace(next);
        temporary = temporaryNameFor(file, next);
        // 0666 less the umask: the same permissions a plain fopen would give the save file.
        created = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (created < 0 && errno != EEXIST) fail("cannot create a temporary file to replace", file, errno);
    }
    if (created < 0) fail("cannot create a temporary file to replace", file, EEXIST);
    FileDescriptor output(created);

    // From here on a failure removes the temporary file, so the folder holds only the old file.
    auto abandon = [&](const char* what, int error) {
        output.close();
        ::unlink(temporary.c_str());
        fail(what, file, error);
    };
    if (!writeAll(output.get(), bytes)) abandon("cannot write", errno);
    if (::fsync(output.get()) != 0) abandon("cannot flush", errno);
    if (!output.close()) abandon("cannot close", errno);
    if (::rename(temporary.c_str(), file.c_str()) != 0) abandon("cannot rename the temporary file over", errno);

    // The new file is in place now; syncing the folder makes the rename survive a power cut. Failing
    // here is logged, not thrown: the caller's data is written and the old file is already gone.
    std::filesystem::path folder = folderOf(file);
    FileDescriptor folderDescriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderDescriptor || ::fsync(folderDescriptor.get()) != 0)
        log::error("FileSystem: replaced '{}' but cannot flush its folder: {}", file.string(), describeErrno(errno));
}

bool FileSystem::remove(const std::filesystem::path& file) {
    if (::unlink(file.c_str()) == 0) return true;
    if (errno != ENOENT) log::error("FileSystem: cannot remove '{}': {}", file.string(), describeErrno(errno));
    return false;
}

} // namespace engine
