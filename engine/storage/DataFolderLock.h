#pragma once
// Claims a data folder for one running game: two games writing the same save files and settings
// would overwrite each other's progress without a word. The claim is an advisory lock on
// "<folder>/.lock", released when the holder ends (or its process dies, however it dies).
#include <filesystem>
#include <memory>

namespace engine {

class DataFolderLock {
public:
    // nullptr when another holder (in this process or another) has the folder, or the lock file
    // cannot be made; the reason is logged.
    static std::unique_ptr<DataFolderLock> acquire(const std::filesystem::path& folder);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int descriptor) : descriptor_(descriptor) {}

    int descriptor_;
};

} // namespace engine
