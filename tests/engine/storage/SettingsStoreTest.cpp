/*
 * Runs a settings store against real SQLite files and checks what survives locks, killed
 * processes, damaged files and odd keys or values. Raw SQLite connections play the competing
 * program: ExclusiveHolder shuts the store out altogether, while the LockedSettings fixture blocks
 * its writes and leaves reads working. Tests create a temporary folder first and the store after
 * it, so the store closes before its folder is removed. What reached the disk is judged by a
 * second store opened on the same path, because the first one can also answer from changes it
 * still holds in memory.
 */
#include "engine/storage/SettingsStore.h"

#include "StorageTestSupport.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

#include "support/FloatBits.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <limits>

using engine::SettingsStore;
using storage_test::TempFolder;

namespace {

using test_support::bitsOf;

std::string integrityCheck(const std::filesystem::path& file) {
    sqlite3* database = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(database, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // The text of the column belongs to the statement, so it has to be copied into result
        // before this call frees it. Finalizing a null statement, as after a failed prepare, does
        // nothing.
        sqlite3_finalize(statement);
    }
    // Stands outside the if because SQLite normally hands back a handle even when opening fails,
    // and that handle still has to be closed.
    sqlite3_close(database);
    return result;
}

// Another process's connection holding the file in exclusive locking mode: nobody else can read or
// set up the file until it lets go.
class ExclusiveHolder {
public:
    explicit ExclusiveHolder(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &database_);
        // The order of the SQL matters: WAL mode and the table come first, then the exclusive
        // mode, then the transaction that takes the lock. The 'held' row stays uncommitted until
        // release(), so a store that reads it must have got in after the lock went.
        sqlite3_exec(database_,
                     "PRAGMA journal_mode=WAL; CREATE TABLE IF NOT EXISTS settings(key BLOB PRIMARY KEY NOT NULL,"
                     " kind INTEGER NOT NULL, value) WITHOUT ROWID; PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                     " INSERT INTO settings VALUES(CAST('held' AS BLOB), 0, 1);",
                     nullptr, nullptr, nullptr);
    }
    ~ExclusiveHolder() { release(); }
    // Commits the 'held' row and lets the file go. Clearing the pointer makes a second call
    // harmless, which the destructor relies on when a test has released early.
    void release() {
        if (!database_) return;
        sqlite3_exec(database_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(database_);
        database_ = nullptr;
    }

private:
    sqlite3* database_ = nullptr;
};

} // namespace

TEST(SettingsStore, AFileLockedForAMomentAtStartIsWaitedFor) {
    TempFolder temp;
    const std::filesystem::path file = temp / "settings.db";
    ExclusiveHolder holder(file);
    // Lets go from a second thread because the constructor below blocks this one while it waits.
    // The join further down comes before holder is destroyed, so the two threads never release at
    // the same time.
    std::thread releaser([&holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(800)); // longer than the old half-second wait
        holder.release();
    });
    // The first duration is how long opening may wait for a lock, the second the pause between
    // retries of kept changes. The lock goes after 800 ms, well inside the 3000 ms allowed.
    SettingsStore store(file, {std::chrono::milliseconds(3000), std::chrono::milliseconds(1000)});
    releaser.join();
    EXPECT_TRUE(store.isOpen());
    store.setInt("after", 7);
    EXPECT_EQ(store.getInt("after"), 7);
    // Reads the row the holder committed on release, which shows the store opened that same file
    // and did not start a fresh one.
    EXPECT_EQ(store.getInt("held"), 1);
}

TEST(SettingsStore, AStoreThatCouldNotOpenKeepsItsChangesAndWritesThemOnceTheLockIsGone) {
    TempFolder temp;
    const std::filesystem::path file = temp / "settings.db";
    // Held by pointer so that the lock can be dropped in the middle of the test with reset().
    auto holder = std::make_unique<ExclusiveHolder>(file);
    engine::LogCapture capture;
    // Gives up on the lock after 50 ms. With a retry pause of zero, each later call may try the
    // file again, so the single log line expected below is not just the result of a long pause
    // between tries.
    SettingsStore store(file, {std::chrono::milliseconds(50), std::chrono::milliseconds(0)});
    EXPECT_FALSE(store.isOpen());
    store.setInt("kept", 1);
    store.setInt("also kept", 2);
    const auto keptLines = std::count_if(capture.lines().begin(), capture.lines().end(),
                                         [](const engine::LogLine& line) { return line.text.find("cannot write") != std::string::npos; });
    EXPECT_EQ(keptLines, 1) << "one line for the run of failures";
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "cannot write 'kept'"));
    EXPECT_EQ(store.getInt("kept"), 1) << "a kept change reads back";
    holder.reset();
    // This call does three things once the lock is gone: it opens the file, writes the two kept
    // changes and stores its own, which leaves nothing pending.
    store.setInt("after", 3);
    EXPECT_TRUE(store.isOpen());
    EXPECT_EQ(store.pendingChangeCount(), 0u);
    // Opened while the first store is still alive, so the values are seen to be in the file
    // without any help from that store's closing.
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.getInt("kept"), 1);
    EXPECT_EQ(reopened.getInt("also kept"), 2);
    EXPECT_EQ(reopened.getInt("after"), 3);
}

// Another connection holding the write lock (as the save inspector or a second copy of the game would):
// no write waits for it beyond a few milliseconds, none is lost, and each reads back at once.
class LockedSettings : public ::testing::Test {
protected:
    // The seeding store sits in its own block so that it is closed before the other connection
    // takes the lock. Its two keys give the tests something in the file to delete and something to
    // leave alone.
    void SetUp() override {
        {
            SettingsStore seed(file);
            seed.setInt("deleted later", 1);
            seed.setInt("wiped", 1);
        }
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write. Under
        // WAL, readers on other connections carry on meanwhile.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void TearDown() override { release(); }
    // Rolls back because this connection has written nothing. It may be called twice: tests
    // release in mid-run and TearDown does so again, when the null pointer ends it early.
    void release() {
        if (!other) return;
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        other = nullptr;
    }

    TempFolder temp;
    // Has to stay below temp: members are initialized in order of declaration, and this path is
    // built from the folder's.
    const std::filesystem::path file = temp / "settings.db";
    sqlite3* other = nullptr;
};

TEST_F(LockedSettings, WritesAreKeptWithoutHoldingTheFrameUpAndLandWhenTheLockGoes) {
    engine::LogCapture capture;
    SettingsStore store(file); // the game's own timing
    const auto started = std::chrono::steady_clock::now();
    store.setFloat("StartMoney", 34000.0f);
    store.setFloat("LevelUpPrice", 5500.0f);
    store.setString("RacesPersistenceData", "{}");
    store.setInt("Kraken", 40);
    store.deleteKey("deleted later");
    store.setInt("Kraken", 41);
    store.setFloat("RangeAmount", 0.5f);
    store.setFloat("RangeLevelUpPrice", 1000.0f);
    // Eight writes each waited five seconds before; the bound is far above the few milliseconds each may take.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_EQ(capture.count(engine::LogLevel::Error), 1) << "one line for the run of failures";
    // Eight calls touch seven keys. "Kraken" is set to 40 and then 41, and the later value takes
    // the place of the earlier one; the deletion counts as a change of its own.
    EXPECT_EQ(store.pendingChangeCount(), 7u);
    EXPECT_EQ(store.getFloat("StartMoney"), 34000.0f);
    EXPECT_EQ(store.getInt("Kraken"), 41);
    EXPECT_FALSE(store.hasKey("deleted later"));
    // The file still holds 1 for this key, so getting the default back shows that the kept
    // deletion is consulted before the file.
    EXPECT_EQ(store.getInt("deleted later", -1), -1);
    EXPECT_TRUE(store.hasKey("wiped")) << "reads of untouched keys still go to the file";

    release();
    // Asks for the write outright, so the result does not depend on whether the default retry
    // pause has already passed.
    EXPECT_TRUE(store.writePendingChanges());
    EXPECT_TRUE(capture.contains(engine::LogLevel::Info, "took the 7 kept changes"));
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.getFloat("StartMoney"), 34000.0f);
    EXPECT_EQ(reopened.getFloat("RangeLevelUpPrice"), 1000.0f);
    EXPECT_EQ(reopened.getString("RacesPersistenceData"), "{}");
    EXPECT_EQ(reopened.getInt("Kraken"), 41);
    EXPECT_FALSE(reopened.hasKey("deleted later"));
    EXPECT_EQ(integrityCheck(file), "ok");
}

TEST_F(LockedSettings, KeptChangesAreRetriedByLaterCallsAndWhenTheStoreCloses) {
    {
        // The zero pause lets the next call retry at once. The long first duration does not slow
        // the blocked set down, since writes give up much sooner than reads.
        SettingsStore store(file, {std::chrono::milliseconds(5000), std::chrono::milliseconds(0)});
        store.setInt("retried", 1);
        release();
        EXPECT_EQ(store.getInt("anything else"), 0); // any call retries once the interval has passed
        EXPECT_EQ(store.pendingChangeCount(), 0u);
    }
    // Takes the lock a second time, as SetUp did. The release above closed the earlier connection
    // and cleared the pointer, so nothing leaks here.
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Declared outside the block so that the thread can outlive the store. Joining inside the
    // block would free the lock before the store starts to close, and the wait on closing would go
    // untested.
    std::thread releaser;
    {
        // With an hour between retries, the calls below leave the changes pending, and it falls to
        // the destructor to write them.
        SettingsStore store(file, {std::chrono::milliseconds(3000), std::chrono::hours(1)});
        store.deleteAll();
        store.setInt("closing", 2);
        // One for the delete-all and one for the set that follows it. Their order has to be kept,
        // or the delete-all would take "closing" with it.
        EXPECT_EQ(store.pendingChangeCount(), 2u);
        EXPECT_FALSE(store.hasKey("wiped")) << "a kept delete-all hides what the file still holds";
        // The store's closing waits for the lock (up to its reading timeout) and then writes.
        releaser = std::thread([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            release();
        });
    }
    releaser.join();
    SettingsStore reopened(file);
    EXPECT_FALSE(reopened.hasKey("retried")) << "the delete-all came after it";
    EXPECT_FALSE(reopened.hasKey("wiped"));
    EXPECT_EQ(reopened.getInt("closing"), 2);
}

TEST(SettingsStore, TypedValuesRoundTrip) {
    TempFolder temp;
    SettingsStore store(temp / "settings.db");
    ASSERT_TRUE(store.isOpen());

    store.setInt("PlayerRank", 7);
    store.setInt("min", std::numeric_limits<int>::min());
    store.setInt("max", std::numeric_limits<int>::max());
    EXPECT_EQ(store.getInt("PlayerRank"), 7);
    EXPECT_EQ(store.getInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.getInt("max"), std::numeric_limits<int>::max());

    // Compared by bits, because == treats -0.0f and 0.0f as equal and would miss a lost sign. The
    // default of 5.0f is not among the values, so a read that fell back to it would show up.
    const float floats[] = {24000.0f, 0.1f, -0.0f, 1e-45f, FLT_MIN, FLT_MAX, -FLT_MAX,
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (float value : floats) {
        store.setFloat("StartMoney", value);
        EXPECT_EQ(bitsOf(store.getFloat("StartMoney", 5.0f)), bitsOf(value)) << value;
    }
    // NaN differs even from itself, hence isnan. SQLite also turns a NaN bound as a number into
    // NULL, so its way back is not the same as that of the other floats.
    store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(store.getFloat("nan", 1.0f)));

    const std::string json = R"({"_startTime":"2026-12-22T10:00:00Z","_totalGoal":3})";
    store.setString("RacesPersistenceData", json);
    EXPECT_EQ(store.getString("RacesPersistenceData"), json);
    static constexpr char unusualBytes[] = "Ünïcødé 🐉 \0 after NUL";
    // The explicit length keeps the NUL in the middle and what follows it; the minus one drops the
    // terminator the compiler adds. Built from the pointer alone, the string would end at the
    // first NUL.
    const std::string unusual(unusualBytes, sizeof unusualBytes - 1);
    store.setString("unusual", unusual);
    EXPECT_EQ(store.getString("unusual"), unusual);
    store.setString("empty", "");
    // An empty string is a stored value, not a missing one, so the default must not replace it.
    EXPECT_EQ(store.getString("empty", "default"), "");
    EXPECT_TRUE(store.hasKey("empty"));
    std::string big(1 << 20, 'v');
    store.setString("big", big);
    EXPECT_EQ(store.getString("big"), big);
}

TEST(SettingsStore, MissingKeysGiveTheDefault) {
    TempFolder temp;
    SettingsStore store(temp / "settings.db");
    EXPECT_EQ(store.getInt("vibration", 1), 1);
    EXPECT_EQ(store.getInt("vibration"), 0);
    EXPECT_EQ(store.getFloat("LevelUpPrice", 5000.0f), 5000.0f);
    EXPECT_EQ(store.getString("name", "none"), "none");
    EXPECT_EQ(store.getString("name"), "");
    // The reads above passed defaults for this key, and none of them was stored.
    EXPECT_FALSE(store.hasKey("vibration"));
}

TEST(SettingsStore, ReadingWithAnotherTypeGivesTheDefault) {
    TempFolder temp;
    SettingsStore store(temp / "settings.db");
    store.setFloat("Upgrade_Income", 1.5f);
    EXPECT_EQ(store.getInt("Upgrade_Income", 9), 9);
    EXPECT_EQ(store.getString("Upgrade_Income", "d"), "d");
    // The mismatched reads before this one left the stored float as it was.
    EXPECT_EQ(store.getFloat("Upgrade_Income"), 1.5f);
    EXPECT_TRUE(store.hasKey("Upgrade_Income"));

    store.setInt("Upgrade_Income", 3); // a set with another type replaces type and value
    EXPECT_EQ(store.getInt("Upgrade_Income"), 3);
    EXPECT_EQ(store.getFloat("Upgrade_Income", -1.0f), -1.0f);

    store.setString("Upgrade_Income", "12");
    // The text "12" is not parsed into a number; the stored type decides, not what the value looks
    // like.
    EXPECT_EQ(store.getInt("Upgrade_Income", -1), -1);
    EXPECT_EQ(store.getString("Upgrade_Income"), "12");
}

TEST(SettingsStore, HasDeleteAndDeleteAll) {
    TempFolder temp;
    SettingsStore store(temp / "settings.db");
    store.setInt("Boat1", 1);
    store.setInt("Boat2", 1);
    store.setString("s", "x");
    EXPECT_TRUE(store.hasKey("Boat1"));
    store.deleteKey("Boat1");
    EXPECT_FALSE(store.hasKey("Boat1"));
    EXPECT_EQ(store.getInt("Boat1", 4), 4);
    store.deleteKey("Boat1"); // deleting a missing key is fine
    EXPECT_TRUE(store.hasKey("Boat2"));
    store.deleteAll();
    EXPECT_FALSE(store.hasKey("Boat2"));
    EXPECT_FALSE(store.hasKey("s"));
    store.setInt("after", 2); // still usable
    EXPECT_EQ(store.getInt("after"), 2);
}

TEST(SettingsStore, KeysWithSqlMetacharactersAreJustKeys) {
    TempFolder temp;
    SettingsStore store(temp / "settings.db");
    // Several entries are near twins: "KEY", "key" and "key " would collide under case folding or
    // trimming, and the two ten-byte strings with a NUL differ after that NUL, so cutting them
    // there would merge them.
    const std::vector<std::string> keys = {
        "'",
        "\"",
        "''",
        "'; DROP TABLE settings; --",
        "Robert'); DELETE FROM settings; --",
        ";",
        "..",
        "../../etc/passwd",
        "%",
        "_",
        "a%b_c",
        "*",
        "?1",
        ":key",
        "@key",
        "$key",
        "\\",
        "Ünïcødé 🐉 名前",
        "",
        " ",
        "key ",
        "KEY",
        "key",
        std::string("nul\0inside", 10),
        std::string("nul\0other!", 10),
        std::string(1000, 'k'),
    };
    // Everything is written before anything is read. If two keys were taken for the same one, the
    // later value would overwrite the earlier, and the loop below would find the wrong number for
    // its index.
    for (std::size_t i = 0; i < keys.size(); ++i) store.setInt(keys[i], static_cast<int>(i) + 100);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_TRUE(store.hasKey(keys[i])) << i;
        EXPECT_EQ(store.getInt(keys[i]), static_cast<int>(i) + 100) << "key #" << i;
    }
    EXPECT_FALSE(store.hasKey("nul")); // the part before the NUL is another key
    store.deleteKey("'; DROP TABLE settings; --");
    EXPECT_FALSE(store.hasKey("'; DROP TABLE settings; --"));
    EXPECT_TRUE(store.hasKey("'")); // the table is still there, and the rest with it
    // "key" is entry 22 of the list, counted from 0, so its value is 122. An entry added or
    // removed above it moves that index.
    EXPECT_EQ(store.getInt("key"), static_cast<int>(22) + 100);
}

TEST(SettingsStore, ValuesSurviveReopening) {
    TempFolder temp;
    {
        SettingsStore store(temp / "settings.db");
        store.setInt("PlayerRank", 3);
        store.setFloat("RangeAmount", 0.75f);
        store.setString("name", "Ludra");
    }
    // The store in the block above has closed by now, so these values can come from nowhere but
    // the file.
    SettingsStore store(temp / "settings.db");
    EXPECT_EQ(store.getInt("PlayerRank"), 3);
    EXPECT_EQ(store.getFloat("RangeAmount"), 0.75f);
    EXPECT_EQ(store.getString("name"), "Ludra");
}

// Every set commits at once: a writer that dies by SIGKILL right after its last set loses nothing.
TEST(SettingsStore, SurvivesKillMinus9OfTheWriter) {
    TempFolder temp;
    std::filesystem::path file = temp / "settings.db";
    // Forks before any store exists in this test, because an SQLite connection must not be carried
    // across a fork. The child opens its own, and the parent opens one after the child is gone.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SettingsStore store(file);
        for (int i = 1; i <= 500; ++i) store.setInt("counter", i);
        store.setFloat("money", 24000.5f);
        store.setString("last", "written");
        ::kill(::getpid(), SIGKILL);
        ::_exit(0); // not reached
    }
    int status = 0;
    // Reaping the child first makes sure it is dead before the file is looked at. The signal check
    // then rules out a child that ended some other way, for instance by a normal exit.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_TRUE(std::filesystem::exists(temp / "settings.db-wal")); // it really died before closing

    // Opening makes SQLite recover the commits that are still in the leftover WAL file, so the
    // last counter value, 500, has to be there.
    SettingsStore store(file);
    EXPECT_EQ(store.getInt("counter"), 500);
    EXPECT_EQ(store.getFloat("money"), 24000.5f);
    EXPECT_EQ(store.getString("last"), "written");
    EXPECT_EQ(integrityCheck(file), "ok");
}

// Killed from outside at an arbitrary moment: the value is the last one acknowledged, or one more
// (a commit that finished but whose acknowledgement had not been sent yet).
TEST(SettingsStore, KilledFromOutsideLosesNoAcknowledgedCommit) {
    TempFolder temp;
    std::filesystem::path file = temp / "settings.db";
    // Carries the acknowledgements from child to parent. Each side closes the end it does not use;
    // the parent has to drop its write end, or the draining loop after the kill would block and
    // never see the end of the data.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        SettingsStore store(file);
        for (int i = 1;; ++i) {
            // The number is sent after setInt has returned, so a value in the pipe stands for a
            // finished commit. A full pipe blocks the child, which therefore gets at most one
            // commit ahead of what it has reported.
            store.setInt("counter", i);
            if (::write(pipeEnds[1], &i, sizeof i) != sizeof i) ::_exit(1);
        }
    }
    ::close(pipeEnds[1]);
    int acknowledged = 0;
    // Reading 300 acknowledgements first makes sure the child is well into its loop when the kill
    // comes.
    for (int reads = 0; reads < 300; ++reads) {
        int value = 0;
        ASSERT_EQ(::read(pipeEnds[0], &value, sizeof value), static_cast<ssize_t>(sizeof value));
        acknowledged = value;
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Acknowledgements still in the pipe were committed too.
    int value = 0;
    while (::read(pipeEnds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) acknowledged = value;
    ::close(pipeEnds[0]);

    SettingsStore store(file);
    int stored = store.getInt("counter");
    // For example, if the child commits 812 and dies before reporting it, the last number in the
    // pipe is 811 and the file holds 812. A stored value below the acknowledged one would be a
    // lost commit.
    EXPECT_GE(stored, acknowledged);
    EXPECT_LE(stored, acknowledged + 1);
    EXPECT_EQ(integrityCheck(file), "ok");
}

TEST(SettingsStore, ADamagedFileIsSetAsideAndAFreshStoreStarts) {
    TempFolder temp;
    std::filesystem::path file = temp / "settings.db";
    {
        // The block closes the stream, so the text is flushed to disk before the store opens the
        // file. It does not begin with the header SQLite expects, so it cannot pass for a
        // database.
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < 200; ++i) out << "this is not an SQLite database at all. ";
    }
    engine::LogCapture capture;
    SettingsStore store(file);
    EXPECT_TRUE(store.isOpen());
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "damaged"));
    EXPECT_TRUE(std::filesystem::exists(temp / "settings.db.corrupt"));
    store.setInt("vibration", 1);
    EXPECT_EQ(store.getInt("vibration"), 1);
}

TEST(SettingsStore, AnUnopenableFileLogsAndFallsBackToDefaults) {
    TempFolder temp;
    std::filesystem::create_directory(temp / "settings.db"); // a folder where the file should be
    engine::LogCapture capture;
    SettingsStore store(temp / "settings.db");
    EXPECT_FALSE(store.isOpen());
    EXPECT_GE(capture.count(engine::LogLevel::Error), 1);
    // Tells this state apart from a locked file: changes are held for the run, with no prospect of
    // writing them later.
    EXPECT_FALSE(store.canKeepChanges());
    EXPECT_EQ(store.getInt("a", 5), 5);
    EXPECT_EQ(store.getFloat("a", 2.5f), 2.5f);
    EXPECT_EQ(store.getString("a", "d"), "d");
    EXPECT_FALSE(store.hasKey("a"));
    store.setInt("a", 1); // no crash; kept for this run only
    EXPECT_EQ(store.getInt("a", 5), 1);
    store.deleteKey("a");
    EXPECT_FALSE(store.hasKey("a"));
    store.deleteAll();
    // The folder standing in the file's place has been left untouched by all the calls above.
    EXPECT_TRUE(std::filesystem::is_empty(temp / "settings.db"));
}

TEST(SettingsStore, AWriteThatSqliteRefusesIsLoggedNotThrown) {
    TempFolder temp;
    std::filesystem::path file = temp / "settings.db";
    SettingsStore store(file, {std::chrono::milliseconds(100), std::chrono::milliseconds(0)});
    store.setInt("kept", 1);
    // Another connection holds the write lock for longer than a write waits.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Starts capturing after the lock is taken, so the message looked for below comes from the
    // blocked write and not from the setup.
    engine::LogCapture capture;
    store.setInt("blocked", 2);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "cannot write 'blocked'"));
    EXPECT_EQ(store.getInt("kept"), 1); // reads still work under WAL
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The value 2 from the blocked call is still waiting at this point. It must not land after
    // this 3 and overwrite it.
    store.setInt("blocked", 3);
    EXPECT_EQ(store.getInt("blocked"), 3);
}

// A double too large for a float, put in by another program: reading it is no undefined conversion.
TEST(SettingsStore, AStoredNumberBeyondAFloatReadsAsInfinity) {
    TempFolder temp;
    std::filesystem::path file = temp / "settings.db";
    { SettingsStore create(file); }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // The block above has created the table this relies on. Keys are cast because SQLite never
    // treats a TEXT as equal to a BLOB, so a plain text key would not be found. The largest float
    // is about 3.4e38, far below 1e300.
    ASSERT_EQ(sqlite3_exec(other,
                           "INSERT INTO settings VALUES(CAST('StartMoney' AS BLOB), 1, 1e300),"
                           " (CAST('Debt' AS BLOB), 1, -1e300)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    SettingsStore store(file);
    EXPECT_EQ(store.getFloat("StartMoney"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.getFloat("Debt"), -std::numeric_limits<float>::infinity());
}

TEST(SettingsStore, InstanceLivesInTheDataFolderAndFollowsIt) {
    TempFolder first;
    TempFolder second;
    engine::DataFolder::set(first.path());
    SettingsStore::instance().setInt("PlayerRank", 4);
    EXPECT_TRUE(std::filesystem::exists(first / "settings.db"));

    // Moving the data folder makes the next instance() call work on the new folder's file, so the
    // key set in the first one is missing and gives the default.
    engine::DataFolder::set(second.path());
    EXPECT_EQ(SettingsStore::instance().getInt("PlayerRank", -1), -1);
    SettingsStore::instance().setInt("PlayerRank", 9);

    engine::DataFolder::set(first.path());
    // Back in the first folder the value is 4, not 9, so neither the move nor the write in the
    // second folder touched that file. After the reset below, a newly made instance reads the same
    // 4 from disk.
    EXPECT_EQ(SettingsStore::instance().getInt("PlayerRank"), 4);
    SettingsStore::resetInstance();
    EXPECT_EQ(SettingsStore::instance().getInt("PlayerRank"), 4);
    EXPECT_EQ(&SettingsStore::instance(), &SettingsStore::instance());
    SettingsStore::resetInstance(); // close it before the folders go
}
