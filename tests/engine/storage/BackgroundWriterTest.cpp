/*
 * Checks the save writer with and without its background thread. While a Running object lives,
 * saves are queued and written in order; without one, write() does the work before it returns. The
 * content comes from a function, and a second function is told the outcome: null for success,
 * otherwise the failure text.
 */
#include "engine/storage/BackgroundWriter.h"

#include "StorageTestSupport.h"
#include "engine/storage/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using engine::BackgroundWriter;
using engine::FileSystem;
using storage_test::TempFolder;

namespace {

// The outcomes in the order the writer reported them ("" for a save written).
class Outcomes {
public:
    // The returned function keeps a pointer to this object, so the object must outlive the queued
    // saves; the tests declare it outside the scope of Running for that reason.
    BackgroundWriter::Outcome record(std::string name) {
        return [this, name](const std::string* failure) {
            const std::lock_guard lock(mutex_);
            seen_.push_back(failure ? name + ": " + *failure : name);
        };
    }
    std::vector<std::string> seen() const {
        const std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> seen_;
};

// Captures its own copy of the text, since a queued save may ask for it after the caller's string
// is gone.
std::function<std::string()> bytes(std::string text) {
    return [text] { return text; };
}

} // namespace

TEST(BackgroundWriter, WritesInTheOrderAskedAndFlushWaitsForAllOfIt) {
    TempFolder temp;
    Outcomes outcomes;
    BackgroundWriter& writer = BackgroundWriter::instance();
    {
        const BackgroundWriter::Running running;
        for (int i = 0; i < 20; ++i)
            EXPECT_TRUE(writer.write(temp / (i % 2 ? "odd" : "even"), bytes(std::to_string(i)), outcomes.record(std::to_string(i))));
        // Both files are written ten times over, so reading them is meaningful only once the queue
        // is empty: the last even number is 18, the last odd one 19.
        writer.flush();
        EXPECT_EQ(FileSystem::readAll(temp / "even"), "18");
        EXPECT_EQ(FileSystem::readAll(temp / "odd"), "19");
        // Queued at the end: stopping writes it.
        writer.write(temp / "last", bytes("kept"), outcomes.record("last"));
    }
    EXPECT_FALSE(writer.running());
    EXPECT_EQ(FileSystem::readAll(temp / "last"), "kept");
    std::vector<std::string> expected;
    for (int i = 0; i < 20; ++i) expected.push_back(std::to_string(i));
    expected.push_back("last");
    EXPECT_EQ(outcomes.seen(), expected);
}

// Failures are told to the outcome alone once queued; at once, the call returns them too. Either way
// the file that was there stays.
TEST(BackgroundWriter, AFailedSaveLeavesTheOldFileAndIsReportedWhereverItWasWritten) {
    TempFolder temp;
    BackgroundWriter& writer = BackgroundWriter::instance();
    storage_test::writeFile(temp / "kept", "old");
    // Fails while the content is being made, before there is anything to write; the exception's
    // text must reach the outcome.
    const auto cannotMake = [] () -> std::string { throw std::runtime_error("no bytes"); };
    for (const bool queued : {false, true}) {
        Outcomes outcomes;
        {
            // The optional lets the same body run in both modes: left empty, nothing is started
            // and the saves are written at once.
            std::optional<BackgroundWriter::Running> running;
            if (queued) running.emplace();
            // A folder at the target path makes that save fail.
            std::filesystem::create_directories(temp / "folder");
            EXPECT_EQ(writer.write(temp / "folder", bytes("x"), outcomes.record("folder")), queued);
            EXPECT_EQ(writer.write(temp / "kept", cannotMake, outcomes.record("kept")), queued);
            writer.flush();
        }
        const std::vector<std::string> seen = outcomes.seen();
        ASSERT_EQ(seen.size(), 2u) << queued;
        EXPECT_TRUE(seen[0].starts_with("folder: ")) << seen[0];
        EXPECT_EQ(seen[1], "kept: no bytes");
        EXPECT_EQ(FileSystem::readAll(temp / "kept"), "old");
    }
}
