#include "engine/storage/FileSystem.h"

#include "StorageTestSupport.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>

using engine::FileSystem;
using storage_test::TempFolder;

namespace {

using storage_test::writeFile;

std::string binarySample() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    bytes += std::string("\0\0middle\0", 9);
    return bytes;
}

} // namespace

TEST(FileSystem, ReadAllIsBinaryAndNulloptWhenMissing) {
    TempFolder temp;
    EXPECT_FALSE(FileSystem::readAll(temp / "missing").has_value());
    EXPECT_FALSE(FileSystem::readAll(temp.path()).has_value()); // a folder is not a file
    writeFile(temp / "data.bin", binarySample());
    EXPECT_EQ(FileSystem::readAll(temp / "data.bin"), binarySample());
    writeFile(temp / "empty", "");
    EXPECT_EQ(FileSystem::readAll(temp / "empty"), std::string());
}

TEST(FileSystem, ExistsAndRemove) {
    TempFolder temp;
    EXPECT_FALSE(FileSystem::exists(temp / "save.json"));
    writeFile(temp / "save.json", "{}");
    EXPECT_TRUE(FileSystem::exists(temp / "save.json"));
    EXPECT_TRUE(FileSystem::remove(temp / "save.json"));
    EXPECT_FALSE(FileSystem::exists(temp / "save.json"));
    EXPECT_FALSE(FileSystem::remove(temp / "save.json")); // nothing left to remove, and no error for that

    std::filesystem::create_directory(temp / "folder");
    engine::LogCapture capture;
    EXPECT_FALSE(FileSystem::remove(temp / "folder")); // folders are not removed
    EXPECT_TRUE(std::filesystem::is_directory(temp / "folder"));
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "cannot remove"));
}

TEST(FileSystem, ReplaceAtomicallyCreatesThenReplacesAndLeavesNoTemporaryFile) {
    TempFolder temp;
    std::filesystem::path save = temp / "manager.quirn";
    FileSystem::replaceAtomically(save, binarySample());
    EXPECT_EQ(FileSystem::readAll(save), binarySample());
    FileSystem::replaceAtomically(save, "second");
    EXPECT_EQ(FileSystem::readAll(save), "second");
    FileSystem::replaceAtomically(save, "");
    EXPECT_EQ(FileSystem::readAll(save), "");
    EXPECT_EQ(temp.entries(), std::vector<std::string>{"manager.quirn"});
}

TEST(FileSystem, ReplaceAtomicallyGivesTheUsualPermissions) {
    TempFolder temp;
    mode_t old = ::umask(022);
    FileSystem::replaceAtomically(temp / "a.json", "{}");
    ::umask(old);
    struct stat status {};
    ASSERT_EQ(::stat((temp / "a.json").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
}

TEST(FileSystem, ReplaceAtomicallyWithADirectoryInTheWayThrowsAndLeavesItWhole) {
    TempFolder temp;
    std::filesystem::path target = temp / "grid.quirn";
    std::filesystem::create_directory(target);
    writeFile(target / "inside", "keep me");
    try {
        FileSystem::replaceAtomically(target, "new bytes");
        FAIL() << "expected std::runtime_error";
    } catch (const std::runtime_error& error) {
        std::string message = error.what();
        EXPECT_NE(message.find(target.string()), std::string::npos) << message;
        EXPECT_NE(message.find("Is a directory"), std::string::npos) << message;
    }
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_EQ(FileSystem::readAll(target / "inside"), "keep me");
    EXPECT_EQ(temp.entries(), std::vector<std::string>{"grid.quirn"}); // no temporary file left
}

// A rename would put the save in place of the link itself, or of a pipe or a device node: each is
// refused and left as it was, and what it points at is not written either.
TEST(FileSystem, ReplaceAtomicallyRefusesLinksPipesAndDevices) {
    TempFolder temp;
    writeFile(temp / "pointed-at", "original");
    struct Case {
        const char* name;
        std::function<bool(const std::filesystem::path&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"link-to-file", [&](const auto& at) { return ::symlink((temp / "pointed-at").c_str(), at.c_str()) == 0; },
         "symbolic link"},
        {"link-to-device", [](const auto& at) { return ::symlink("/dev/full", at.c_str()) == 0; }, "symbolic link"},
        {"dangling-link", [&](const auto& at) { return ::symlink((temp / "nowhere").c_str(), at.c_str()) == 0; },
         "symbolic link"},
        {"pipe", [](const auto& at) { return ::mkfifo(at.c_str(), 0600) == 0; }, "pipe"},
        // Only where this process may make device nodes (root in most containers).
        {"device", [](const auto& at) { return ::mknod(at.c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0; }, "device"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path target = temp / c.name;
        if (!c.make(target)) {
            EXPECT_STREQ(c.name, "device") << "could not make the fixture";
            continue;
        }
        struct stat before {};
        ASSERT_EQ(::lstat(target.c_str(), &before), 0);
        try {
            FileSystem::replaceAtomically(target, "new bytes");
            ADD_FAILURE() << c.name << " was replaced";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
        struct stat after {};
        ASSERT_EQ(::lstat(target.c_str(), &after), 0) << c.name;
        EXPECT_EQ(after.st_mode, before.st_mode) << c.name;
        EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
    }
    EXPECT_EQ(FileSystem::readAll(temp / "pointed-at"), "original");
    EXPECT_FALSE(FileSystem::exists(temp / "nowhere"));
}

TEST(FileSystem, ReplaceAtomicallyIntoAMissingFolderThrowsWithPathAndReason) {
    TempFolder temp;
    std::filesystem::path target = temp / "no-such-folder" / "save.json";
    try {
        FileSystem::replaceAtomically(target, "x");
        FAIL() << "expected std::runtime_error";
    } catch (const std::runtime_error& error) {
        std::string message = error.what();
        EXPECT_NE(message.find(target.string()), std::string::npos) << message;
        EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
    }
}

// Runs `body` in a forked child and returns its exit status (-1 when it did not exit normally); the
// child's process-wide changes (limits, user) stay in the child.
int exitStatusInChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) ::_exit(body());
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The write itself fails half-way (here: the file-size limit, as a full disk would): the old file must
// stay whole and the half-written temporary file must go. Done in a child process, which alone gets the
// limit.
TEST(FileSystem, ReplaceAtomicallyKeepsTheOldFileWholeWhenTheWriteFails) {
    TempFolder temp;
    std::filesystem::path save = temp / "manager.quirn";
    const std::string oldBytes = "the old save, complete";
    FileSystem::replaceAtomically(save, oldBytes);

    const int status = exitStatusInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN); // make write() fail with EFBIG instead of killing the process
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            FileSystem::replaceAtomically(save, std::string(1 << 20, 'n'));
        } catch (const std::runtime_error& error) {
            std::string message = error.what();
            return message.find("cannot write") != std::string::npos && message.find(save.string()) != std::string::npos
                       ? 0
                       : 2;
        } catch (...) {
            return 3;
        }
        return 1;
    });
    EXPECT_EQ(status, 0) << "1: no exception, 2: unclear message";
    EXPECT_EQ(FileSystem::readAll(save), oldBytes);
    EXPECT_EQ(temp.entries(), std::vector<std::string>{"manager.quirn"});
}

// Root writes into read-only folders: the write is made by a child that, run as root, first gives the
// folders to an ordinary user and becomes that user.
TEST(FileSystem, ReplaceAtomicallyInAReadOnlyFolderThrowsAndKeepsTheOldFile) {
    TempFolder temp;
    std::filesystem::path folder = temp / "locked";
    std::filesystem::create_directory(folder);
    writeFile(folder / "save.json", "old");
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const int status = exitStatusInChild([&] {
        constexpr uid_t kNobody = 65534;
        if (::geteuid() == 0 && (::chown(temp.path().c_str(), kNobody, kNobody) != 0 ||
                                 ::chown(folder.c_str(), kNobody, kNobody) != 0 || ::setgid(kNobody) != 0 ||
                                 ::setuid(kNobody) != 0))
            return 4;
        try {
            FileSystem::replaceAtomically(folder / "save.json", "new");
        } catch (const std::runtime_error&) {
            return 0;
        } catch (...) {
            return 3;
        }
        return 1;
    });
    EXPECT_EQ(status, 0) << "1: no exception, 3: another exception, 4: could not give up root";
    EXPECT_EQ(FileSystem::readAll(folder / "save.json"), "old");
}

// A crash at any moment of a replace leaves the old or the new file, never a mix: a child replaces a
// file in a loop with big, self-checking contents and is killed at an arbitrary moment.
TEST(FileSystem, KillDuringReplaceLeavesAWholeFile) {
    TempFolder temp;
    std::filesystem::path save = temp / "monster.json";
    auto contentFor = [](char letter) { return std::string(1, letter) + std::string(2 << 20, letter); };
    FileSystem::replaceAtomically(save, contentFor('a'));

    for (int round = 0; round < 3; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                for (int i = 0;; ++i) FileSystem::replaceAtomically(save, contentFor(static_cast<char>('a' + i % 26)));
            } catch (...) {
            }
            ::_exit(3); // never return into the test runner from a forked child
        }
        ::usleep(20000 + round * 15000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        std::optional<std::string> bytes = FileSystem::readAll(save);
        ASSERT_TRUE(bytes.has_value());
        ASSERT_EQ(bytes->size(), contentFor('a').size());
        EXPECT_EQ(*bytes, contentFor((*bytes)[0]));
    }
    // A killed writer may leave its temporary file (it had no chance to remove it), but never a broken target.
}
