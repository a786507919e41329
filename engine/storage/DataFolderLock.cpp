/*
 * Takes an exclusive flock on a file in the data folder and holds it for as long as the returned
 * object lives. The file's mere presence claims nothing; only the lock does.
 */
#include "engine/storage/DataFolderLock.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::unique_ptr<DataFolderLock> DataFolderLock::acquire(const std::filesystem::path& folder) {
    // A failure here needs no report of its own, since opening the lock file then fails and is
    // logged.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::filesystem::path file = folder / ".lock";
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        log::error("Cannot claim the data folder '{}': {}", folder.string(), std::strerror(errno));
        return nullptr;
    }
    // LOCK_NB makes a held lock fail at once instead of waiting for its holder.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close() may overwrite errno.
        const int reason = errno;
        ::close(descriptor);
        if (reason == EWOULDBLOCK)
            log::error("Another game is running on the data folder '{}'; close it first (or use --data-dir)",
                       folder.string());
        else
            log::error("Cannot claim the data folder '{}': {}", folder.string(), std::strerror(reason));
        return nullptr;
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(descriptor));
}

DataFolderLock::~DataFolderLock() { ::close(descriptor_); } // closing the last descriptor releases the lock

} // namespace engine
