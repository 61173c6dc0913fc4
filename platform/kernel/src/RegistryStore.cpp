// Registry hives in SQLite: schema, the hive files' folder, and every key and value query.
// Names reach SQL only as bound parameters; they are outside input.
#include "RegistryStore.h"

#include "FileErrors.h"
#include "RegistryWriters.h"
#include "SqliteLibrary.h"

#include <pravane/kernel/Faults.h>
#include <win32/WinError.h>

#include <sqlite3.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace kernel {

namespace {

constexpr int kSchemaVersion = 1;
// Writers of this library queue in RegistryWriters before they take SQLite's lock; this timeout
// covers waits that no queue orders (a checkpoint, a reader while the log is recovered, a writer
// of another program). Wait rather than lose the caller's setting.
constexpr int kBusyTimeoutMs = 30000;

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS keys(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    parent INTEGER NOT NULL,            -- 0 for the top key of a root
    name TEXT NOT NULL COLLATE NOCASE,
    modified INTEGER NOT NULL);         -- 100 ns units since 1601
CREATE UNIQUE INDEX IF NOT EXISTS keys_by_parent ON keys(parent, name);
CREATE TABLE IF NOT EXISTS vals(
    key INTEGER NOT NULL,
    name TEXT NOT NULL COLLATE NOCASE,
    type INTEGER NOT NULL,
    data BLOB NOT NULL,
    PRIMARY KEY(key, name)) WITHOUT ROWID;
)sql";

LONG RegistryError(int rc, LONG fallback)
{
    switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return ERROR_SUCCESS;
    case SQLITE_NOMEM:
    case SQLITE_TOOBIG:
        return ERROR_NOT_ENOUGH_MEMORY;
    case SQLITE_FULL:
        return ERROR_DISK_FULL;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return ERROR_REGISTRY_CORRUPT;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return ERROR_ACCESS_DENIED;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ERROR_LOCK_VIOLATION;
    default:
        return fallback;
    }
}

// One prepared statement, finalized on every path out.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { m_rc = Sqlite().prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { Sqlite().finalize(m_stmt); }

    Statement& Bind(int index, int64_t value)
    {
        if (m_rc == SQLITE_OK)
            m_rc = Sqlite().bind_int64(m_stmt, index, value);
        return *this;
    }
    Statement& Bind(int index, std::string_view text)
    {
        if (m_rc == SQLITE_OK)
            m_rc = Sqlite().bind_text64(
                m_stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        return *this;
    }
    Statement& Bind(int index, std::span<const BYTE> bytes)
    {
        if (m_rc != SQLITE_OK)
            return *this;
        // An empty blob must not bind as NULL: the column is NOT NULL and REG_NONE values may be empty.
        m_rc = bytes.empty()
            ? Sqlite().bind_zeroblob(m_stmt, index, 0)
            : Sqlite().bind_blob64(m_stmt, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
        return *this;
    }

    // SQLITE_ROW, SQLITE_DONE or the error that stopped preparing, binding or stepping.
    int Step() { return m_rc == SQLITE_OK ? Sqlite().step(m_stmt) : m_rc; }

    int64_t Int(int column) { return Sqlite().column_int64(m_stmt, column); }
    std::string Text(int column)
    {
        auto* text = reinterpret_cast<const char*>(Sqlite().column_text(m_stmt, column));
        return text ? std::string(text, static_cast<size_t>(Sqlite().column_bytes(m_stmt, column)))
                    : std::string();
    }
    std::vector<BYTE> Blob(int column)
    {
        auto* bytes = static_cast<const BYTE*>(Sqlite().column_blob(m_stmt, column));
        size_t size = static_cast<size_t>(Sqlite().column_bytes(m_stmt, column));
        return bytes ? std::vector<BYTE>(bytes, bytes + size) : std::vector<BYTE>();
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_rc;
};

// Counts the commits of other connections to the file; -1 when it cannot be read, which no
// cursor matches.
int64_t DataVersion(sqlite3* db)
{
    Statement pragma(db, "PRAGMA data_version");
    return pragma.Step() == SQLITE_ROW ? pragma.Int(0) : -1;
}

uint64_t NowAsFileTime()
{
    using namespace std::chrono;
    constexpr uint64_t kSecondsFrom1601To1970 = 11644473600ull;
    auto sinceEpoch = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return (kSecondsFrom1601To1970 * 1000000000ull + static_cast<uint64_t>(sinceEpoch)) / 100;
}

std::string NonEmptyEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// $PRAVANE_REGISTRY_DIR, else $XDG_CONFIG_HOME/pravane, else ~/.config/pravane.
std::string RegistryFolder()
{
    std::string folder = NonEmptyEnv("PRAVANE_REGISTRY_DIR");
    if (!folder.empty())
        return folder;
    folder = NonEmptyEnv("XDG_CONFIG_HOME");
    if (!folder.empty() && folder.front() == '/')
        return folder + "/pravane";
    std::string home = NonEmptyEnv("HOME");
    if (home.empty()) {
        if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
            home = entry->pw_dir;
    }
    return home.empty() ? std::string() : home + "/.config/pravane";
}

} // namespace

// One write transaction, begun IMMEDIATE so that the write lock is taken at once rather than
// when a read lock would have to be upgraded; rolled back unless committed. The caller holds its
// turn in the hive's writer queue for the transaction's whole life. A damaged hive begins none.
class RegistryHive::Transaction {
public:
    explicit Transaction(RegistryHive& hive)
        : m_hive(hive)
    {
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction()
    {
        if (!Sqlite().get_autocommit(m_hive.m_db))
            Sqlite().exec(m_hive.m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }

    LONG Begin()
    {
        if (m_hive.m_damaged)
            return ERROR_REGISTRY_CORRUPT;
        ++m_hive.m_localChanges;
        return m_hive.ErrorFor(
            Sqlite().exec(m_hive.m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), ERROR_CANTWRITE);
    }
    // Commits a change; Fault::RegistryWrite fails it as a failed sync would.
    LONG Commit()
    {
        if (ShouldFail(Fault::RegistryWrite))
            return ERROR_CANTWRITE;
        return m_hive.ErrorFor(
            Sqlite().exec(m_hive.m_db, "COMMIT", nullptr, nullptr, nullptr), ERROR_CANTWRITE);
    }
    // Ends a transaction that was begun only to look again under the write lock, or that makes
    // what reading needs (a root's top key), so no injected fault applies.
    LONG CommitQuietly(LONG fallback)
    {
        return m_hive.ErrorFor(Sqlite().exec(m_hive.m_db, "COMMIT", nullptr, nullptr, nullptr), fallback);
    }

private:
    RegistryHive& m_hive;
};

RegistryHive::RegistryHive(sqlite3* db, std::string path)
    : m_db(db)
    , m_path(std::move(path))
    , m_ownerPid(getpid())
    , m_writers(std::make_unique<RegistryWriters>(m_path))
{
}

RegistryHive::~RegistryHive()
{
    // A forked child inherits the connection but must not close what its parent still uses.
    if (getpid() == m_ownerPid)
        Sqlite().close_v2(m_db);
}

LONG RegistryHive::Get(HiveKind kind, std::shared_ptr<RegistryHive>& hive)
{
    static std::mutex mutex;
    static std::array<std::shared_ptr<RegistryHive>, 2> hives;

    std::string folder = RegistryFolder();
    if (folder.empty())
        return ERROR_PATH_NOT_FOUND;
    std::string path = folder + (kind == HiveKind::User ? "/user.db" : "/machine.db");

    std::lock_guard lock(mutex);
    std::shared_ptr<RegistryHive>& slot = hives[kind == HiveKind::User ? 0 : 1];
    if (!slot || slot->m_path != path || slot->m_ownerPid != getpid()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) // as the system says why: a folder the user may not make is a denied access
            return static_cast<LONG>(ErrorFromErrno(error.value(), folder));
        std::shared_ptr<RegistryHive> fresh;
        if (LONG result = Open(path, fresh); result != ERROR_SUCCESS)
            return result;
        slot = std::move(fresh);
    }
    hive = slot;
    return ERROR_SUCCESS;
}

LONG RegistryHive::Open(const std::string& path, std::shared_ptr<RegistryHive>& hive)
{
    if (!LoadSqlite())
        return ERROR_CANTOPEN;
    sqlite3* db = nullptr;
    int rc = Sqlite().open_v2(
        path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        Sqlite().close_v2(db);
        return RegistryError(rc, ERROR_CANTOPEN);
    }
    std::shared_ptr<RegistryHive> opened(new RegistryHive(db, path));
    Sqlite().busy_timeout(db, kBusyTimeoutMs);
    if (LONG result = opened->Prepare(); result != ERROR_SUCCESS)
        return result;
    hive = std::move(opened);
    return ERROR_SUCCESS;
}

LONG RegistryHive::Prepare()
{
    // In the writers' queue, so that the first processes to use a new file do not switch it to
    // the write-ahead log, or lay out its tables, at the same moment: SQLite answers such a race
    // with "busy" at once, without waiting.
    WriterTurn turn(*m_writers);
    // Nothing is written before the checks, so a damaged file or one of another layout is left
    // exactly as it was found.
    LONG result = CheckSchema();
    if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND)
        return result;
    if (LONG sound = CheckIntegrity(); sound != ERROR_SUCCESS)
        return sound;
    // WAL lets readers in other processes go on during a write; FULL syncs each commit, so a
    // crash, even of the machine, loses no committed setting.
    int rc
        = Sqlite().exec(m_db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return ErrorFor(rc, ERROR_CANTOPEN);
    if (result != ERROR_FILE_NOT_FOUND)
        return result;
    // A new file. Look again under the write lock: a process that writes without the queue (its
    // lock file could not be opened) may have laid the tables out meanwhile.
    Transaction write(*this);
    if (result = write.Begin(); result != ERROR_SUCCESS)
        return result;
    if (result = CheckSchema(); result != ERROR_FILE_NOT_FOUND)
        return result == ERROR_SUCCESS ? write.CommitQuietly(ERROR_CANTOPEN) : result;
    rc = Sqlite().exec(m_db, kSchema, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = Sqlite().exec(m_db, ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str(), nullptr,
            nullptr, nullptr);
    if (rc != SQLITE_OK)
        return ErrorFor(rc, ERROR_CANTWRITE);
    return write.CommitQuietly(ERROR_CANTWRITE);
}

LONG RegistryHive::CheckSchema()
{
    // The statement ends here, before any write transaction begins: a read still open would
    // pin an old snapshot that cannot be turned into a write.
    Statement version(m_db, "PRAGMA user_version");
    int rc = version.Step();
    if (rc != SQLITE_ROW)
        return ErrorFor(rc, ERROR_CANTOPEN);
    int64_t found = version.Int(0);
    if (found == kSchemaVersion)
        return ERROR_SUCCESS;
    if (found != 0)
        return ERROR_REGISTRY_CORRUPT; // another layout: leave the file untouched
    // Unstamped: a new file, unless it already holds tables (another program's database; the
    // stamp is set with our tables in one transaction).
    Statement tables(m_db, "SELECT EXISTS(SELECT 1 FROM sqlite_schema)");
    rc = tables.Step();
    if (rc != SQLITE_ROW)
        return ErrorFor(rc, ERROR_CANTOPEN);
    return tables.Int(0) == 0 ? ERROR_FILE_NOT_FOUND : ERROR_REGISTRY_CORRUPT;
}

LONG RegistryHive::CheckIntegrity()
{
    // Reads the whole file, so that damage is found here rather than by a later write, which
    // could spread it (a page both free and in use would be handed out again; a row missing from
    // its index would be written twice). Once per process and hive: about 13 ms for a hive of
    // 750 KB. Damage that appears later is caught when met (ErrorFor).
    Statement check(m_db, "PRAGMA integrity_check(1)");
    int rc = check.Step();
    if (rc != SQLITE_ROW)
        return ErrorFor(rc, ERROR_CANTOPEN);
    return check.Text(0) == "ok" ? ERROR_SUCCESS : ERROR_REGISTRY_CORRUPT;
}

LONG RegistryHive::ErrorFor(int rc, LONG fallback)
{
    LONG result = RegistryError(rc, fallback);
    if (result == ERROR_REGISTRY_CORRUPT)
        m_damaged = true;
    return result;
}

LONG RegistryHive::RootKey(std::string_view rootName, RegistryKeyId& key)
{
    std::lock_guard lock(m_mutex);
    std::string name(rootName);
    if (auto it = m_roots.find(name); it != m_roots.end()) {
        key = it->second;
        return ERROR_SUCCESS;
    }
    // Look before writing, so that a hive the process may only read still serves its roots.
    if (LONG result = FindChildLocked(0, rootName, key); result != ERROR_FILE_NOT_FOUND) {
        if (result == ERROR_SUCCESS)
            m_roots.emplace(std::move(name), key);
        return result;
    }
    WriterTurn turn(*m_writers);
    Transaction write(*this);
    if (LONG result = write.Begin(); result != ERROR_SUCCESS)
        return result;
    Statement insert(m_db, "INSERT OR IGNORE INTO keys(parent, name, modified) VALUES(0, ?, ?)");
    int rc = insert.Bind(1, rootName).Bind(2, static_cast<int64_t>(NowAsFileTime())).Step();
    LONG result = rc == SQLITE_DONE ? FindChildLocked(0, rootName, key) : ErrorFor(rc, ERROR_CANTWRITE);
    if (result == ERROR_SUCCESS)
        result = write.CommitQuietly(ERROR_CANTWRITE);
    if (result == ERROR_SUCCESS)
        m_roots.emplace(std::move(name), key);
    return result;
}

LONG RegistryHive::KeyExistsLocked(RegistryKeyId key)
{
    Statement select(m_db, "SELECT 1 FROM keys WHERE id = ?");
    int rc = select.Bind(1, key).Step();
    if (rc == SQLITE_ROW)
        return ERROR_SUCCESS;
    return rc == SQLITE_DONE ? ERROR_KEY_DELETED : ErrorFor(rc, ERROR_CANTREAD);
}

LONG RegistryHive::FindChildLocked(RegistryKeyId parent, std::string_view name, RegistryKeyId& child)
{
    Statement select(m_db, "SELECT id FROM keys WHERE parent = ? AND name = ?");
    int rc = select.Bind(1, parent).Bind(2, name).Step();
    if (rc == SQLITE_ROW) {
        child = select.Int(0);
        return ERROR_SUCCESS;
    }
    return rc == SQLITE_DONE ? ERROR_FILE_NOT_FOUND : ErrorFor(rc, ERROR_CANTREAD);
}

LONG RegistryHive::TouchLocked(RegistryKeyId key)
{
    Statement update(m_db, "UPDATE keys SET modified = ? WHERE id = ?");
    int rc = update.Bind(1, static_cast<int64_t>(NowAsFileTime())).Bind(2, key).Step();
    return ErrorFor(rc, ERROR_CANTWRITE);
}

LONG RegistryHive::CheckKey(RegistryKeyId key)
{
    std::lock_guard lock(m_mutex);
    return KeyExistsLocked(key);
}

LONG RegistryHive::WalkLocked(
    RegistryKeyId parent, std::span<const std::string_view> path, RegistryKeyId& key)
{
    if (LONG result = KeyExistsLocked(parent); result != ERROR_SUCCESS)
        return result;
    RegistryKeyId current = parent;
    for (std::string_view name : path) {
        if (LONG result = FindChildLocked(current, name, current); result != ERROR_SUCCESS)
            return result;
    }
    key = current;
    return ERROR_SUCCESS;
}

LONG RegistryHive::OpenKey(RegistryKeyId parent, std::span<const std::string_view> path, RegistryKeyId& key)
{
    std::lock_guard lock(m_mutex);
    return WalkLocked(parent, path, key);
}

LONG RegistryHive::CreateKey(
    RegistryKeyId parent, std::span<const std::string_view> path, RegistryKeyId& key, bool& created)
{
    std::lock_guard lock(m_mutex);
    // Most calls find the key already there: look before taking the write lock.
    LONG result = WalkLocked(parent, path, key);
    if (result != ERROR_FILE_NOT_FOUND) {
        created = false;
        return result;
    }
    WriterTurn turn(*m_writers);
    Transaction write(*this);
    if (result = write.Begin(); result != ERROR_SUCCESS)
        return result;
    // Walk again inside the transaction: another process may have made some levels meanwhile.
    result = KeyExistsLocked(parent);
    RegistryKeyId current = parent;
    bool madeAny = false;
    for (size_t i = 0; result == ERROR_SUCCESS && i < path.size(); ++i) {
        result = FindChildLocked(current, path[i], current);
        if (result != ERROR_FILE_NOT_FOUND)
            continue;
        Statement insert(m_db, "INSERT INTO keys(parent, name, modified) VALUES(?, ?, ?)");
        int rc
            = insert.Bind(1, current).Bind(2, path[i]).Bind(3, static_cast<int64_t>(NowAsFileTime())).Step();
        result = ErrorFor(rc, ERROR_CANTWRITE);
        current = Sqlite().last_insert_rowid(m_db);
        madeAny = true;
    }
    if (result == ERROR_SUCCESS)
        result = madeAny ? write.Commit() : write.CommitQuietly(ERROR_CANTREAD);
    if (result != ERROR_SUCCESS)
        return result;
    key = current;
    created = madeAny;
    return ERROR_SUCCESS;
}

template <class Change>
LONG RegistryHive::ChangeKey(RegistryKeyId key, Touch touch, Change change)
{
    std::lock_guard lock(m_mutex);
    WriterTurn turn(*m_writers);
    Transaction write(*this);
    if (LONG result = write.Begin(); result != ERROR_SUCCESS)
        return result;
    LONG result = KeyExistsLocked(key);
    if (result == ERROR_SUCCESS)
        result = change();
    if (result == ERROR_SUCCESS && touch == Touch::Yes)
        result = TouchLocked(key);
    return result == ERROR_SUCCESS ? write.Commit() : result;
}

LONG RegistryHive::DeleteKey(RegistryKeyId key)
{
    return ChangeKey(key, Touch::No, [&]() -> LONG {
        { // the probe is finished before anything is deleted
            Statement probe(m_db,
                "SELECT (SELECT parent FROM keys WHERE id = ?1) = 0"
                " OR EXISTS(SELECT 1 FROM keys WHERE parent = ?1)");
            int rc = probe.Bind(1, key).Step();
            if (rc != SQLITE_ROW)
                return ErrorFor(rc, ERROR_CANTREAD);
            if (probe.Int(0) != 0)
                return ERROR_ACCESS_DENIED; // a root's top key, or a key with sub-keys
        }
        Statement values(m_db, "DELETE FROM vals WHERE key = ?");
        if (LONG result = ErrorFor(values.Bind(1, key).Step(), ERROR_CANTWRITE); result != ERROR_SUCCESS)
            return result;
        Statement keys(m_db, "DELETE FROM keys WHERE id = ?");
        return ErrorFor(keys.Bind(1, key).Step(), ERROR_CANTWRITE);
    });
}

LONG RegistryHive::QueryValue(RegistryKeyId key, std::string_view name, RegistryValue& value)
{
    std::lock_guard lock(m_mutex);
    Statement select(m_db, "SELECT type, data FROM vals WHERE key = ? AND name = ?");
    int rc = select.Bind(1, key).Bind(2, name).Step();
    if (rc == SQLITE_ROW) {
        value.type = static_cast<DWORD>(select.Int(0));
        value.data = select.Blob(1);
        return ERROR_SUCCESS;
    }
    if (rc != SQLITE_DONE)
        return ErrorFor(rc, ERROR_CANTREAD);
    LONG result = KeyExistsLocked(key);
    return result == ERROR_SUCCESS ? ERROR_FILE_NOT_FOUND : result;
}

LONG RegistryHive::SetValue(RegistryKeyId key, std::string_view name, DWORD type, std::span<const BYTE> data)
{
    return ChangeKey(key, Touch::Yes, [&]() -> LONG {
        // On conflict the stored name keeps its first spelling.
        Statement upsert(m_db,
            "INSERT INTO vals(key, name, type, data) VALUES(?, ?, ?, ?)"
            " ON CONFLICT(key, name) DO UPDATE SET type = excluded.type, data = excluded.data");
        int rc = upsert.Bind(1, key).Bind(2, name).Bind(3, static_cast<int64_t>(type)).Bind(4, data).Step();
        return ErrorFor(rc, ERROR_CANTWRITE);
    });
}

LONG RegistryHive::DeleteValue(RegistryKeyId key, std::string_view name)
{
    return ChangeKey(key, Touch::Yes, [&]() -> LONG {
        Statement remove(m_db, "DELETE FROM vals WHERE key = ? AND name = ?");
        const LONG result = ErrorFor(remove.Bind(1, key).Bind(2, name).Step(), ERROR_CANTWRITE);
        return result == ERROR_SUCCESS && Sqlite().changes(m_db) == 0 ? ERROR_FILE_NOT_FOUND : result;
    });
}

bool RegistryHive::ContinuesLocked(const RegistryEnumCursor& cursor, RegistryKeyId key, DWORD index)
{
    if (cursor.key != key || index == 0 || cursor.index != index - 1 || cursor.localChanges != m_localChanges)
        return false;
    const int64_t version = DataVersion(m_db);
    return version >= 0 && cursor.dataVersion == version;
}

void RegistryHive::SetCursorLocked(
    RegistryEnumCursor& cursor, RegistryKeyId key, DWORD index, const std::string& name)
{
    cursor = { key, index, name, m_localChanges, DataVersion(m_db) };
}

LONG RegistryHive::EnumKey(RegistryKeyId key, DWORD index, std::string& name, uint64_t& modified)
{
    std::lock_guard lock(m_mutex);
    const bool continues = ContinuesLocked(m_keyCursor, key, index);
    Statement select(m_db,
        continues ? "SELECT name, modified FROM keys WHERE parent = ? AND name > ? ORDER BY name LIMIT 1"
                  : "SELECT name, modified FROM keys WHERE parent = ? ORDER BY name LIMIT 1 OFFSET ?");
    select.Bind(1, key);
    int rc = continues ? select.Bind(2, m_keyCursor.name).Step()
                       : select.Bind(2, static_cast<int64_t>(index)).Step();
    if (rc == SQLITE_ROW) {
        name = select.Text(0);
        modified = static_cast<uint64_t>(select.Int(1));
        SetCursorLocked(m_keyCursor, key, index, name);
        return ERROR_SUCCESS;
    }
    if (rc != SQLITE_DONE)
        return ErrorFor(rc, ERROR_CANTREAD);
    LONG result = KeyExistsLocked(key);
    return result == ERROR_SUCCESS ? ERROR_NO_MORE_ITEMS : result;
}

LONG RegistryHive::EnumValue(RegistryKeyId key, DWORD index, std::string& name, RegistryValue& value)
{
    std::lock_guard lock(m_mutex);
    const bool continues = ContinuesLocked(m_valueCursor, key, index);
    Statement select(m_db,
        continues ? "SELECT name, type, data FROM vals WHERE key = ? AND name > ? ORDER BY name LIMIT 1"
                  : "SELECT name, type, data FROM vals WHERE key = ? ORDER BY name LIMIT 1 OFFSET ?");
    select.Bind(1, key);
    int rc = continues ? select.Bind(2, m_valueCursor.name).Step()
                       : select.Bind(2, static_cast<int64_t>(index)).Step();
    if (rc == SQLITE_ROW) {
        name = select.Text(0);
        value.type = static_cast<DWORD>(select.Int(1));
        value.data = select.Blob(2);
        SetCursorLocked(m_valueCursor, key, index, name);
        return ERROR_SUCCESS;
    }
    if (rc != SQLITE_DONE)
        return ErrorFor(rc, ERROR_CANTREAD);
    LONG result = KeyExistsLocked(key);
    return result == ERROR_SUCCESS ? ERROR_NO_MORE_ITEMS : result;
}

} // namespace kernel
