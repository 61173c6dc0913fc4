// SQLite loaded at its first use, by its library name, and kept for the life of the process.
#include "SqliteLibrary.h"

#include <pravane/kernel/LateLibrary.h>

#include <cassert>

namespace kernel {

namespace {

// SQLite 3 has kept this library name since its first release.
constexpr char kSqliteLibrary[] = "libsqlite3.so.0";

void BindSqlite(LateLibrary& library, SqliteCalls& calls)
{
    library.Bind(calls.open_v2, "sqlite3_open_v2");
    library.Bind(calls.close_v2, "sqlite3_close_v2");
    library.Bind(calls.busy_timeout, "sqlite3_busy_timeout");
    library.Bind(calls.exec, "sqlite3_exec");
    library.Bind(calls.get_autocommit, "sqlite3_get_autocommit");
    library.Bind(calls.changes, "sqlite3_changes");
    library.Bind(calls.last_insert_rowid, "sqlite3_last_insert_rowid");
    library.Bind(calls.prepare_v2, "sqlite3_prepare_v2");
    library.Bind(calls.finalize, "sqlite3_finalize");
    library.Bind(calls.step, "sqlite3_step");
    library.Bind(calls.bind_int64, "sqlite3_bind_int64");
    library.Bind(calls.bind_text64, "sqlite3_bind_text64");
    library.Bind(calls.bind_blob64, "sqlite3_bind_blob64");
    library.Bind(calls.bind_zeroblob, "sqlite3_bind_zeroblob");
    library.Bind(calls.column_int64, "sqlite3_column_int64");
    library.Bind(calls.column_text, "sqlite3_column_text");
    library.Bind(calls.column_blob, "sqlite3_column_blob");
    library.Bind(calls.column_bytes, "sqlite3_column_bytes");
}

} // namespace

const SqliteCalls* LoadSqlite()
{
    return LoadCallsOnce<SqliteCalls, BindSqlite>(kSqliteLibrary);
}

const SqliteCalls& Sqlite()
{
    const SqliteCalls* calls = LoadSqlite();
    assert(calls);
    return *calls;
}

} // namespace kernel
