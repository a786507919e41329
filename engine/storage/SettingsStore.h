#pragma once
// Typed key/value settings (the game's player preferences) in an SQLite file, settings.db in the data folder.
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Every value has the type it was last set with. Reading a key with another type returns the default,
// as mobile key-value stores do (a key set with setFloat reads as the default through getInt); setting a
// key with another type replaces both type and value. Every set is committed at once.
// Keys are any bytes (quotes, semicolons, "..", unicode, even NUL): they are bound as parameters.
// An SQLite error is logged through engine::log::error and a read returns the default.
// A file another process holds locked is waited for when opening and reading (up to `busyTimeout`), but
// a write waits at most `writeTimeout`, so a locked file never holds a frame up: a change that cannot be
// written is kept, read back as the latest value, and written with the next change or on a later call
// (at most once per `retryInterval`), or when the store closes. The first failure of a run of failures
// is logged. A store that could not open tries again on later calls (at most once per `retryInterval`).
// Used from the one game thread only.
class SettingsStore {
public:
    struct Timing {
        std::chrono::milliseconds busyTimeout{5000};
        std::chrono::milliseconds retryInterval{1000};
        std::chrono::milliseconds writeTimeout{3};
    };

    explicit SettingsStore(std::filesystem::path file) : SettingsStore(std::move(file), Timing{}) {}
    SettingsStore(std::filesystem::path file, Timing timing);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The process-wide store on DataFolder::path()/"settings.db", opened on first use. When the data
    // folder has changed since it was opened, the store is reopened on the new folder.
    static SettingsStore& instance();
    // Closes the process-wide store; the next instance() call opens it again.
    static void resetInstance();

    int getInt(std::string_view key, int defaultValue = 0);
    void setInt(std::string_view key, int value);
    float getFloat(std::string_view key, float defaultValue = 0.0f);
    void setFloat(std::string_view key, float value); // bit-exact, -0 and infinities included; NaN reads back as a NaN
    std::string getString(std::string_view key, std::string_view defaultValue = "");
    void setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key);
    void deleteKey(std::string_view key);
    void deleteAll();

    const std::filesystem::path& file() const { return file_; }
    // False when the file could not be opened: every get then returns its default (or a kept change).
    bool isOpen() const { return database_ != nullptr; }
    // Whether changes made now can reach the file: it is open, or opens on this attempt. A feature that
    // must not promise what it cannot keep (a purchase) asks this first.
    bool canKeepChanges();
    // Changes made but not yet written (the file was locked, full or not open).
    std::size_t pendingChangeCount() const { return pending_.size() + (pendingDeleteAll_ ? 1 : 0); }
    // Tries once, now, to write the kept changes; true when none is left.
    bool writePendingChanges();

private:
    struct DatabaseCloser {
        void operator()(sqlite3* database) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
    enum class Kind { Int = 0, Float = 1, String = 2 };
    // A change waiting to be written: a value, or (monostate) the key's removal.
    using Change = std::variant<std::monostate, int, float, std::string>;

    bool open();
    // Reopens a store that could not open, unless the last attempt was too recent; true when open.
    bool ensureOpen();
    bool prepareAll();
    void close();
    void logError(std::string_view action, std::string_view key) const;
    // Runs the select statement for `key`; true (statement left on the row) when the key has `kind`.
    bool selectTyped(std::string_view key, Kind kind);

    // What a kept change says about `key`; nullptr when no kept change touches it.
    const Change* pendingChange(std::string_view key) const;
    template <class T> static T pendingValueOr(const Change& change, T defaultValue);
    // Keeps the change and tries to write everything kept; `what` names it in the log.
    void keep(std::string_view key, Change change, std::string_view what);
    void writeKept(std::string_view what);
    // One transaction with every kept change, waiting at most `timeout` for the lock.
    bool writeChanges(std::chrono::milliseconds timeout);
    bool writeChange(const std::string& key, const Change& change);
    // Writes kept changes when the last attempt is far enough back (called by every public call).
    void retryKeptIfDue();

    std::filesystem::path file_;
    Timing timing_;
    std::chrono::steady_clock::time_point lastOpenAttempt_{};
    std::chrono::steady_clock::time_point lastWriteAttempt_{};
    std::map<std::string, Change, std::less<>> pending_;
    bool pendingDeleteAll_ = false; // applied before the kept changes
    bool writesFailing_ = false;    // a failure was logged and no write has succeeded since
    // Declared before the statements so they are finalized before the connection closes.
    std::unique_ptr<sqlite3, DatabaseCloser> database_;
    Statement select_;
    Statement upsert_;
    Statement exists_;
    Statement delete_;
    Statement deleteAll_;
};

} // namespace engine
