// SQLite loaded at its first use, by its library name, and kept for the life of the process.
#include "SqliteLibrary.h"

#include <dlfcn.h>

#include <cassert>
#include <optional>
#include <type_traits>

namespace kernel {

namespace {

// SQLite 3 has kept this library name since its first release.
constexpr char kSqliteLibrary[] = "libsqlite3.so.0";

std::optional<SqliteCalls> ResolveSqlite()
{
    void* library = dlopen(kSqliteLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return std::nullopt;
    SqliteCalls calls {};
    bool complete = true;
    const auto take = [&](auto& call, const char* name) {
        call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(library, name));
        complete = complete && call;
    };
    take(calls.open_v2, "sqlite3_open_v2");
    take(calls.close_v2, "sqlite3_close_v2");
    take(calls.busy_timeout, "sqlite3_busy_timeout");
    take(calls.exec, "sqlite3_exec");
    take(calls.get_autocommit, "sqlite3_get_autocommit");
    take(calls.changes, "sqlite3_changes");
    take(calls.last_insert_rowid, "sqlite3_last_insert_rowid");
    take(calls.prepare_v2, "sqlite3_prepare_v2");
    take(calls.finalize, "sqlite3_finalize");
    take(calls.step, "sqlite3_step");
    take(calls.bind_int64, "sqlite3_bind_int64");
    take(calls.bind_text64, "sqlite3_bind_text64");
    take(calls.bind_blob64, "sqlite3_bind_blob64");
    take(calls.bind_zeroblob, "sqlite3_bind_zeroblob");
    take(calls.column_int64, "sqlite3_column_int64");
    take(calls.column_text, "sqlite3_column_text");
    take(calls.column_blob, "sqlite3_column_blob");
    take(calls.column_bytes, "sqlite3_column_bytes");
    if (!complete)
        return std::nullopt; // the library stays loaded; nothing calls into it
    return calls;
}

const std::optional<SqliteCalls>& LoadedSqlite()
{
    static const std::optional<SqliteCalls> calls = ResolveSqlite();
    return calls;
}

} // namespace

const SqliteCalls* LoadSqlite()
{
    const std::optional<SqliteCalls>& calls = LoadedSqlite();
    return calls ? &*calls : nullptr;
}

const SqliteCalls& Sqlite()
{
    const SqliteCalls* calls = LoadSqlite();
    assert(calls);
    return *calls;
}

} // namespace kernel
