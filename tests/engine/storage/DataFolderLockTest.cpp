/*
 * Checks that a data folder has one holder at a time, within a process and between processes, and
 * that letting go of the lock frees it.
 */
#include "engine/storage/DataFolderLock.h"

#include "StorageTestSupport.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using engine::DataFolderLock;
using storage_test::TempFolder;

TEST(DataFolderLock, OneHolderAtATimeAndTheFolderIsFreeAgainWhenItEnds) {
    TempFolder temp;
    auto first = DataFolderLock::acquire(temp.path());
    ASSERT_NE(first, nullptr);
    {
        engine::LogCapture capture;
        EXPECT_EQ(DataFolderLock::acquire(temp.path()), nullptr);
        EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "Another game is running on the data folder"));
    }
    first.reset();
    EXPECT_NE(DataFolderLock::acquire(temp.path()), nullptr);
}

TEST(DataFolderLock, AnotherProcessCannotClaimAHeldFolder) {
    TempFolder temp;
    auto held = DataFolderLock::acquire(temp.path());
    ASSERT_NE(held, nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child answers through its exit status, 7 meaning refused. _exit keeps it from running on
    // into the test runner it was forked from.
    if (child == 0) _exit(DataFolderLock::acquire(temp.path()) ? 0 : 7);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
}
