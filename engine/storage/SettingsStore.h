#pragma once
// Typed key/value settings (the game's player preferences) in an SQLite file, settings.db in the data folder.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Every value has the type it was last set with. Reading a key with another type returns the default,
// as mobile key-value stores do (a key set with setFloat reads as the default through getInt); setting a
// key with another type replaces both type and value. Every set is committed at once.
// Keys are any bytes (quotes, semicolons, "..", unicode, even NUL): they are bound as parameters.
// An SQLite error is logged through engine::log::error and the call returns the default / does nothing.
// A file another process holds locked is waited for (up to `busyTimeout` per call); a store that could
// not open tries again on later calls (at most once per `retryInterval`), and a write it cannot make is
// logged, never dropped silently. Used from the one game thread only.
class SettingsStore {
public:
    struct Timing {
        std::chrono::milliseconds busyTimeout{5000};
        std::chrono::milliseconds retryInterval{1000};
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
    // False when the file could not be opened: every get then returns its default.
    bool isOpen() const { return database_ != nullptr; }

private:
    struct DatabaseCloser {
        void operator()(sqlite3* database) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
    enum class Kind { Int = 0, Float = 1, String = 2 };

    bool open();
    // Reopens a store that could not open, unless the last attempt was too recent; true when open.
    bool ensureOpen();
    void logDroppedWrite(std::string_view action, std::string_view key) const;
    bool prepareAll();
    void close();
    void logError(std::string_view action, std::string_view key) const;
    // Runs the select statement for `key`; true (statement left on the row) when the key has `kind`.
    bool selectTyped(std::string_view key, Kind kind);
    void upsert(std::string_view key, Kind kind, const auto& bind);

    std::filesystem::path file_;
    Timing timing_;
    std::chrono::steady_clock::time_point lastOpenAttempt_{};
    // Declared before the statements so they are finalized before the connection closes.
    std::unique_ptr<sqlite3, DatabaseCloser> database_;
    Statement select_;
    Statement upsert_;
    Statement exists_;
    Statement delete_;
    Statement deleteAll_;
};

} // namespace engine
