// SQLite in memory: a table written through bound parameters reads back the same rows, in a transaction.
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <string>

namespace {

bool run(sqlite3* db, const char* sql) {
  char* message = nullptr;
  // On failure SQLite allocates the message, which has to be released with `sqlite3_free`.
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  std::printf("FAIL %s: %s\n", sql, message);
  sqlite3_free(message);
  return false;
}

}  // namespace

int main() {
  sqlite3* db = nullptr;
  if (sqlite3_open(":memory:", &db) != SQLITE_OK) return 1;
  // The table must exist before the INSERT is prepared, since preparing resolves its name.
  bool ok = run(db, "CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT)") && run(db, "BEGIN");
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO settings VALUES(?, ?)", -1, &insert, nullptr);
  const char* rows[][2] = {{"music", "0.8"}, {"haptics", "on"}, {"name", "it's \"quoted\""}};
  for (const auto& row : rows) {
    // Parameters count from 1. SQLITE_STATIC promises that the text stays in place while bound,
    // which holds because `rows` outlives both statements.
    sqlite3_bind_text(insert, 1, row[0], -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 2, row[1], -1, SQLITE_STATIC);
    ok = ok && sqlite3_step(insert) == SQLITE_DONE;
    // A stepped statement must be reset before new values can be bound to it.
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  ok = ok && run(db, "COMMIT");

  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?", -1, &select, nullptr);
  for (const auto& row : rows) {
    sqlite3_bind_text(select, 1, row[0], -1, SQLITE_STATIC);
    // The quotes in the third row come back unchanged because bound text is never parsed as SQL.
    // The comparison precedes the reset, which invalidates the column's pointer.
    const bool found = sqlite3_step(select) == SQLITE_ROW &&
                       std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)), row[1]) == 0;
    std::printf("%s %s = %s\n", found ? "ok  " : "FAIL", row[0], row[1]);
    ok = ok && found;
    sqlite3_reset(select);
  }
  // Both statements are finalized before the close, which would otherwise refuse with SQLITE_BUSY.
  sqlite3_finalize(select);
  std::printf("SQLite %s, threadsafe=%d, load_extension compiled out: %s\n", sqlite3_libversion(),
              sqlite3_threadsafe(), sqlite3_compileoption_used("OMIT_LOAD_EXTENSION") ? "yes" : "no");
  // Only a library built without thread safety passes; the extension setting is merely printed.
  ok = ok && sqlite3_threadsafe() == 0;
  sqlite3_close(db);
  return ok ? 0 : 1;
}
