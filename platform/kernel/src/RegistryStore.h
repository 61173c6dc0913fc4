// One registry hive: keys and values kept in an SQLite file. Results are Win32 error codes, so
// the registry functions hand them on unchanged.
#pragma once

#include <win32/WinTypes.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace kernel {

class RegistryWriters;

enum class HiveKind { User, Machine };

struct RegistryValue {
    DWORD type = 0;
    std::vector<BYTE> data;
};

// Key ids are never reused, so a handle to a deleted key finds nothing instead of a newcomer.
using RegistryKeyId = int64_t;

// Where the last enumeration of a key's sub-keys or values stopped. Callers ask for index 0, 1,
// 2 ...; going on after the last name returned makes each step one index lookup instead of a
// count of every row before the index.
struct RegistryEnumCursor {
    RegistryKeyId key = -1;
    DWORD index = 0;
    std::string name;
    uint64_t localChanges = 0; // this connection's writes when the cursor was set
    int64_t dataVersion = 0; // other connections' commits, as SQLite counts them
};

class RegistryHive {
public:
    // The hive of that kind in the current registry folder, created on first use. The folder is
    // read from the environment at each call: a changed folder, or a forked process, gets a
    // fresh connection while handles already open keep the hive they were opened on.
    static LONG Get(HiveKind kind, std::shared_ptr<RegistryHive>& hive);

    RegistryHive(const RegistryHive&) = delete;
    RegistryHive& operator=(const RegistryHive&) = delete;
    ~RegistryHive();

    // The top key of a predefined root, made on first use.
    LONG RootKey(std::string_view rootName, RegistryKeyId& key);

    // ERROR_SUCCESS when the key still exists, ERROR_KEY_DELETED when not.
    LONG CheckKey(RegistryKeyId key);
    // Walks path (names without separators) down from parent; ERROR_FILE_NOT_FOUND when a level
    // is missing.
    LONG OpenKey(RegistryKeyId parent, std::span<const std::string_view> path, RegistryKeyId& key);
    // As OpenKey, creating the missing levels in one transaction.
    LONG CreateKey(
        RegistryKeyId parent, std::span<const std::string_view> path, RegistryKeyId& key, bool& created);
    // Deletes a key without sub-keys, with its values; the top keys of roots stay.
    LONG DeleteKey(RegistryKeyId key);

    LONG QueryValue(RegistryKeyId key, std::string_view name, RegistryValue& value);
    LONG SetValue(RegistryKeyId key, std::string_view name, DWORD type, std::span<const BYTE> data);
    LONG DeleteValue(RegistryKeyId key, std::string_view name);

    // The sub-key or value at index in name order; ERROR_NO_MORE_ITEMS past the end.
    // modified is in 100-nanosecond units since 1601.
    LONG EnumKey(RegistryKeyId key, DWORD index, std::string& name, uint64_t& modified);
    LONG EnumValue(RegistryKeyId key, DWORD index, std::string& name, RegistryValue& value);

private:
    class Transaction;

    RegistryHive(sqlite3* db, std::string path);
    static LONG Open(const std::string& path, std::shared_ptr<RegistryHive>& hive);

    // Checks the file, then switches it to the write-ahead log and lays out the tables of a new
    // one. A file that is damaged or of another layout gives ERROR_REGISTRY_CORRUPT and is left
    // as it was: nothing is written before the checks.
    LONG Prepare();
    // ERROR_SUCCESS for our layout, ERROR_FILE_NOT_FOUND for a file without tables yet.
    LONG CheckSchema();
    // ERROR_SUCCESS when SQLite finds the file sound: every page, row and index entry.
    LONG CheckIntegrity();
    // The registry's error for an SQLite result. Damage is remembered: once SQLite has found the
    // file damaged, every change is refused with ERROR_REGISTRY_CORRUPT, so that writing
    // cannot spread the damage over keys that are still sound.
    LONG ErrorFor(int rc, LONG fallback);
    LONG KeyExistsLocked(RegistryKeyId key);
    LONG WalkLocked(RegistryKeyId parent, std::span<const std::string_view> path, RegistryKeyId& key);
    LONG FindChildLocked(RegistryKeyId parent, std::string_view name, RegistryKeyId& child);
    LONG TouchLocked(RegistryKeyId key);
    // Whether the row at index of key follows the cursor's name: the cursor stands on index - 1
    // of the same key and nothing was written since, here or by another connection.
    bool ContinuesLocked(const RegistryEnumCursor& cursor, RegistryKeyId key, DWORD index);
    void SetCursorLocked(RegistryEnumCursor& cursor, RegistryKeyId key, DWORD index, const std::string& name);
    // Whether a change stamps its key's time of last change.
    enum class Touch { Yes, No };
    // Runs `change` (LONG()) on the existing `key` in a write transaction, in this hive's turn
    // among its writers, and commits when it (and the stamp) answers ERROR_SUCCESS.
    template <class Change>
    LONG ChangeKey(RegistryKeyId key, Touch touch, Change change);

    sqlite3* m_db;
    std::string m_path;
    int m_ownerPid; // the process that opened the connection, the only one that may close it
    std::unique_ptr<RegistryWriters> m_writers;
    std::mutex m_mutex;
    std::unordered_map<std::string, RegistryKeyId> m_roots;
    bool m_damaged = false; // under m_mutex
    uint64_t m_localChanges = 0; // write transactions begun; under m_mutex
    RegistryEnumCursor m_keyCursor; // under m_mutex
    RegistryEnumCursor m_valueCursor; // under m_mutex
};

} // namespace kernel
