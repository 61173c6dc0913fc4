// SQLite for the registry, loaded when the first hive opens rather than with every program:
// most runs never read a setting, and the library binds all of its functions as it loads.
#pragma once

#include <sqlite3.h>

namespace kernel {

// The calls the registry makes, named as SQLite names them without "sqlite3_".
struct SqliteCalls {
    decltype(&sqlite3_open_v2) open_v2;
    decltype(&sqlite3_close_v2) close_v2;
    decltype(&sqlite3_busy_timeout) busy_timeout;
    decltype(&sqlite3_exec) exec;
    decltype(&sqlite3_get_autocommit) get_autocommit;
    decltype(&sqlite3_changes) changes;
    decltype(&sqlite3_last_insert_rowid) last_insert_rowid;
    decltype(&sqlite3_prepare_v2) prepare_v2;
    decltype(&sqlite3_finalize) finalize;
    decltype(&sqlite3_step) step;
    decltype(&sqlite3_bind_int64) bind_int64;
    decltype(&sqlite3_bind_text64) bind_text64;
    decltype(&sqlite3_bind_blob64) bind_blob64;
    decltype(&sqlite3_bind_zeroblob) bind_zeroblob;
    decltype(&sqlite3_column_int64) column_int64;
    decltype(&sqlite3_column_text) column_text;
    decltype(&sqlite3_column_blob) column_blob;
    decltype(&sqlite3_column_bytes) column_bytes;
};

// Loads the library once; null when it or one of its calls cannot be found.
const SqliteCalls* LoadSqlite();
// The calls, once LoadSqlite has given them: every connection was opened through them.
const SqliteCalls& Sqlite();

} // namespace kernel
