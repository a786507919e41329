#include "engine/storage/SettingsStore.h"

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <system_error>
#include <type_traits>

namespace engine {
namespace {

// WAL with synchronous=NORMAL: a commit is durable against a crash or kill -9 of the game (the WAL is
// written before the call returns) and costs ~30 µs instead of ~1 ms with the default rollback journal.
// On power loss or an OS crash the last few commits may be lost, but the file is never corrupted; for
// player preferences that trade is right (FULL would fsync on every set).
constexpr const char* setupSql =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    // key: the key's bytes exactly (BLOB compares bytewise, so any string is its own key);
    // kind: SettingsStore::Kind; value: INTEGER, REAL (NULL for a NaN float) or TEXT.
    "CREATE TABLE IF NOT EXISTS settings(key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
    " WITHOUT ROWID;";

// Leaves a prepared statement ready for its next use, whatever path the call takes out.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

bool bindKey(sqlite3_stmt* statement, std::string_view key) {
    // A null pointer would bind SQL NULL, so an empty key gets a valid (empty) buffer.
    const char* bytes = key.empty() ? "" : key.data();
    return sqlite3_bind_blob64(statement, 1, bytes, key.size(), SQLITE_STATIC) == SQLITE_OK;
}

bool isCorruption(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

struct ProcessStore {
    std::unique_ptr<SettingsStore> store;
    std::filesystem::path folder;
};

ProcessStore& processStore() {
    static ProcessStore instance;
    return instance;
}

} // namespace

void SettingsStore::DatabaseCloser::operator()(sqlite3* database) const { sqlite3_close_v2(database); }
void SettingsStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SettingsStore::SettingsStore(std::filesystem::path file, Timing timing) : file_(std::move(file)), timing_(timing) {
    if (open()) return;
    // A file that is not a database (or is damaged) would make every set fail for ever: keep it aside
    // for inspection and start an empty store, so the game can at least save from now on.
    int code = database_ ? sqlite3_extended_errcode(database_.get()) : SQLITE_ERROR;
    close();
    if (!isCorruption(code)) return;
    std::filesystem::path aside = file_;
    aside += ".corrupt";
    std::error_code error;
    std::filesystem::rename(file_, aside, error);
    if (error) {
        log::error("SettingsStore: '{}' is damaged and cannot be moved aside: {}", file_.string(), error.message());
        return;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path companion = file_;
        companion += suffix;
        std::filesystem::remove(companion, error);
    }
    log::error("SettingsStore: '{}' was damaged; kept it as '{}' and started empty", file_.string(), aside.string());
    if (!open()) close();
}

SettingsStore::~SettingsStore() {
    // Closing is the last chance for kept changes; waiting the reading timeout is fine here.
    if (pendingChangeCount() > 0) {
        const bool written = (select_ || open()) && writeChanges(timing_.busyTimeout);
        if (!written)
            log::error("SettingsStore: {} changes could not be written to '{}' and are lost", pendingChangeCount(),
                       file_.string());
    }
    close();
}

bool SettingsStore::open() {
    lastOpenAttempt_ = std::chrono::steady_clock::now();
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE,
                               nullptr);
    database_.reset(raw); // sqlite3 hands back a handle even on failure; it must be closed all the same
    if (code != SQLITE_OK) {
        logError("open", {});
        return false;
    }
    // Another process (the save inspector, a game closing) may hold the file for a moment.
    sqlite3_busy_timeout(raw, static_cast<int>(timing_.busyTimeout.count()));
    if (sqlite3_exec(raw, setupSql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        logError("set up", {});
        return false;
    }
    return prepareAll();
}

bool SettingsStore::prepareAll() {
    auto prepare = [&](Statement& statement, const char* sql) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v3(database_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
            logError("prepare", sql);
            return false;
        }
        statement.reset(raw);
        return true;
    };
    return prepare(select_, "SELECT kind, value FROM settings WHERE key = ?1") &&
           prepare(upsert_, "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3)"
                            " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value") &&
           prepare(exists_, "SELECT 1 FROM settings WHERE key = ?1") &&
           prepare(delete_, "DELETE FROM settings WHERE key = ?1") &&
           prepare(deleteAll_, "DELETE FROM settings");
}

void SettingsStore::close() {
    select_.reset();
    upsert_.reset();
    exists_.reset();
    delete_.reset();
    deleteAll_.reset();
    database_.reset();
}

void SettingsStore::logError(std::string_view action, std::string_view key) const {
    const char* message = database_ ? sqlite3_errmsg(database_.get()) : "out of memory";
    int code = database_ ? sqlite3_extended_errcode(database_.get()) : SQLITE_NOMEM;
    if (key.empty())
        log::error("SettingsStore: cannot {} '{}': {} (code {})", action, file_.string(), message, code);
    else
        log::error("SettingsStore: cannot {} '{}' in '{}': {} (code {})", action, key, file_.string(), message, code);
}

bool SettingsStore::ensureOpen() {
    if (select_) return true;
    if (std::chrono::steady_clock::now() - lastOpenAttempt_ < timing_.retryInterval) return false;
    if (open()) {
        log::info("SettingsStore: '{}' is open now", file_.string());
        return true;
    }
    close();
    return false;
}

bool SettingsStore::canKeepChanges() { return ensureOpen(); }

SettingsStore& SettingsStore::instance() {
    ProcessStore& process = processStore();
    const std::filesystem::path& folder = DataFolder::path();
    if (!process.store || process.folder.native() != folder.native()) { // a string compare: this runs on every call
        process.store.reset(); // close the old file before the new one opens
        process.store = std::make_unique<SettingsStore>(folder / "settings.db");
        process.folder = folder;
    }
    return *process.store;
}

void SettingsStore::resetInstance() {
    ProcessStore& process = processStore();
    process.store.reset();
    process.folder.clear();
}

bool SettingsStore::selectTyped(std::string_view key, Kind kind) {
    sqlite3_stmt* statement = select_.get();
    if (!bindKey(statement, key)) {
        logError("read", key);
        return false;
    }
    int code = sqlite3_step(statement);
    if (code == SQLITE_ROW) return sqlite3_column_int(statement, 0) == static_cast<int>(kind);
    if (code != SQLITE_DONE) logError("read", key);
    return false;
}

const SettingsStore::Change* SettingsStore::pendingChange(std::string_view key) const {
    static const Change removed;
    if (const auto found = pending_.find(key); found != pending_.end()) return &found->second;
    return pendingDeleteAll_ ? &removed : nullptr;
}

template <class T> T SettingsStore::pendingValueOr(const Change& change, T defaultValue) {
    const T* value = std::get_if<T>(&change);
    return value ? *value : defaultValue;
}

int SettingsStore::getInt(std::string_view key, int defaultValue) {
    retryKeptIfDue();
    if (const Change* change = pendingChange(key)) return pendingValueOr(*change, defaultValue);
    if (!ensureOpen()) return defaultValue;
    StatementUse use(select_.get());
    if (!selectTyped(key, Kind::Int)) return defaultValue;
    return sqlite3_column_int(select_.get(), 1);
}

float SettingsStore::getFloat(std::string_view key, float defaultValue) {
    retryKeptIfDue();
    if (const Change* change = pendingChange(key)) return pendingValueOr(*change, defaultValue);
    if (!ensureOpen()) return defaultValue;
    StatementUse use(select_.get());
    if (!selectTyped(key, Kind::Float)) return defaultValue;
    // SQLite stores a NaN as NULL.
    if (sqlite3_column_type(select_.get(), 1) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    const double stored = sqlite3_column_double(select_.get(), 1);
    // Exact for what setFloat wrote; a larger double put in by other means is out of a float's range,
    // where the conversion is undefined: it reads as the infinity of its sign.
    constexpr float infinity = std::numeric_limits<float>::infinity();
    if (std::abs(stored) > std::numeric_limits<float>::max()) return stored > 0 ? infinity : -infinity;
    return static_cast<float>(stored);
}

std::string SettingsStore::getString(std::string_view key, std::string_view defaultValue) {
    retryKeptIfDue();
    if (const Change* change = pendingChange(key)) return pendingValueOr(*change, std::string(defaultValue));
    if (!ensureOpen()) return std::string(defaultValue);
    StatementUse use(select_.get());
    if (!selectTyped(key, Kind::String)) return std::string(defaultValue);
    const unsigned char* text = sqlite3_column_text(select_.get(), 1);
    int size = sqlite3_column_bytes(select_.get(), 1);
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
}

void SettingsStore::setInt(std::string_view key, int value) { keep(key, value, "write"); }

void SettingsStore::setFloat(std::string_view key, float value) { keep(key, value, "write"); }

void SettingsStore::setString(std::string_view key, std::string_view value) {
    keep(key, std::string(value), "write");
}

bool SettingsStore::hasKey(std::string_view key) {
    retryKeptIfDue();
    if (const Change* change = pendingChange(key)) return !std::holds_alternative<std::monostate>(*change);
    if (!ensureOpen()) return false;
    sqlite3_stmt* statement = exists_.get();
    StatementUse use(statement);
    if (!bindKey(statement, key)) {
        logError("read", key);
        return false;
    }
    int code = sqlite3_step(statement);
    if (code != SQLITE_ROW && code != SQLITE_DONE) logError("read", key);
    return code == SQLITE_ROW;
}

void SettingsStore::deleteKey(std::string_view key) { keep(key, std::monostate{}, "delete"); }

void SettingsStore::deleteAll() {
    pending_.clear();
    pendingDeleteAll_ = true;
    writeKept("delete every key");
}

void SettingsStore::keep(std::string_view key, Change change, std::string_view action) {
    pending_.insert_or_assign(std::string(key), std::move(change));
    writeKept(fmt::format("{} '{}'", action, key));
}

void SettingsStore::writeKept(std::string_view what) {
    lastWriteAttempt_ = std::chrono::steady_clock::now();
    const bool open = ensureOpen();
    if (open && writeChanges(timing_.writeTimeout)) return;
    if (writesFailing_) return; // logged when the failures began
    writesFailing_ = true;
    if (!open) {
        log::error("SettingsStore: cannot {}: '{}' is not open (locked or unreadable); the change is kept and "
                   "written once it opens",
                   what, file_.string());
        return;
    }
    log::error("SettingsStore: cannot {} in '{}' now: {} (code {}); the change is kept and written later", what,
               file_.string(), sqlite3_errmsg(database_.get()), sqlite3_extended_errcode(database_.get()));
}

bool SettingsStore::writePendingChanges() {
    if (pendingChangeCount() == 0) return true;
    writeKept("write the kept changes");
    return pendingChangeCount() == 0;
}

void SettingsStore::retryKeptIfDue() {
    if (pendingChangeCount() == 0) return;
    if (std::chrono::steady_clock::now() - lastWriteAttempt_ < timing_.retryInterval) return;
    writeKept("write the kept changes");
}

bool SettingsStore::writeChanges(std::chrono::milliseconds timeout) {
    sqlite3* database = database_.get();
    const std::size_t count = pendingChangeCount();
    sqlite3_busy_timeout(database, static_cast<int>(timeout.count()));
    // One transaction: the kept changes land together or not at all.
    bool written = sqlite3_exec(database, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (written && pendingDeleteAll_) {
        StatementUse use(deleteAll_.get());
        written = sqlite3_step(deleteAll_.get()) == SQLITE_DONE;
    }
    for (auto change = pending_.begin(); written && change != pending_.end(); ++change)
        written = writeChange(change->first, change->second);
    if (written) written = sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!written) {
        // Keeps the message of the failure for the log line; the rollback's own result does not matter.
        const std::string message = sqlite3_errmsg(database);
        const int code = sqlite3_extended_errcode(database);
        if (!sqlite3_get_autocommit(database)) sqlite3_exec(database, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_busy_timeout(database, static_cast<int>(timing_.busyTimeout.count()));
        log::debug("SettingsStore: {} kept changes not written: {} (code {})", count, message, code);
        return false;
    }
    sqlite3_busy_timeout(database, static_cast<int>(timing_.busyTimeout.count()));
    pending_.clear();
    pendingDeleteAll_ = false;
    if (writesFailing_) log::info("SettingsStore: '{}' took the {} kept changes", file_.string(), count);
    writesFailing_ = false;
    return true;
}

bool SettingsStore::writeChange(const std::string& key, const Change& change) {
    if (std::holds_alternative<std::monostate>(change)) {
        sqlite3_stmt* statement = delete_.get();
        StatementUse use(statement);
        return bindKey(statement, key) && sqlite3_step(statement) == SQLITE_DONE;
    }
    sqlite3_stmt* statement = upsert_.get();
    StatementUse use(statement);
    const int bound = std::visit(
        [statement](const auto& value) -> int {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, int>) {
                return sqlite3_bind_int(statement, 3, value);
            } else if constexpr (std::is_same_v<T, float>) {
                if (std::isnan(value)) return sqlite3_bind_null(statement, 3);
                return sqlite3_bind_double(statement, 3, static_cast<double>(value));
            } else if constexpr (std::is_same_v<T, std::string>) {
                return sqlite3_bind_text64(statement, 3, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
            } else {
                return SQLITE_MISUSE;
            }
        },
        change);
    const auto kind = static_cast<int>(std::holds_alternative<int>(change)     ? Kind::Int
                                       : std::holds_alternative<float>(change) ? Kind::Float
                                                                               : Kind::String);
    // Autocommit would make each its own transaction; inside BEGIN they commit together.
    return bindKey(statement, key) && sqlite3_bind_int(statement, 2, kind) == SQLITE_OK && bound == SQLITE_OK &&
           sqlite3_step(statement) == SQLITE_DONE;
}

} // namespace engine
