// Registry keys and values over the two hives: round trips, names without regard to case,
// buffer sizes, access rights, deletion and enumeration, atomic writes and other processes.
#include <win32/Registry.h>

#include <testkit/TempFolderTest.h>

#include <pravane/kernel/Faults.h>
#include <win32/WinError.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iostream>
#include <optional>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

Bytes BytesOf(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

// Every test gets hives of its own in its temporary folder.
class RegistryTest : public testkit::TempFolderTest {
protected:
    void TearDown() override
    {
        for (HKEY key : m_opened)
            RegCloseKey(key);
        TempFolderTest::TearDown();
    }

    // Creates (or opens) a key with full access and closes it at the end of the test.
    HKEY Create(HKEY root, const char* subKey, DWORD* disposition = nullptr)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExA(root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                      &key, disposition),
            ERROR_SUCCESS);
        m_opened.push_back(key);
        return key;
    }

    HKEY Open(HKEY root, const char* subKey, REGSAM access)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExA(root, subKey, 0, access, &key), ERROR_SUCCESS) << subKey;
        m_opened.push_back(key);
        return key;
    }

    static LONG Set(HKEY key, const char* name, DWORD type, const Bytes& data)
    {
        return RegSetValueExA(key, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
    }

    // Queries size and type first, then the data into a buffer of exactly that size.
    static Bytes Query(HKEY key, const char* name, DWORD* type = nullptr)
    {
        DWORD size = 0;
        EXPECT_EQ(RegQueryValueExA(key, name, nullptr, type, nullptr, &size), ERROR_SUCCESS) << name;
        Bytes data(size);
        EXPECT_EQ(RegQueryValueExA(key, name, nullptr, nullptr, data.data(), &size), ERROR_SUCCESS) << name;
        EXPECT_EQ(size, data.size());
        return data;
    }

    static std::vector<std::string> SubKeys(HKEY key)
    {
        std::vector<std::string> names;
        char name[256];
        for (DWORD i = 0;; ++i) {
            DWORD length = sizeof name;
            LONG result = RegEnumKeyExA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
            if (result != ERROR_SUCCESS) {
                EXPECT_EQ(result, ERROR_NO_MORE_ITEMS);
                return names;
            }
            EXPECT_EQ(length, std::strlen(name));
            names.emplace_back(name);
        }
    }

private:
    std::vector<HKEY> m_opened;
};

struct RoundTripCase {
    const char* name;
    DWORD type;
    Bytes data;
};

TEST_F(RegistryTest, ValuesOfEveryTypeRoundTripInBothHives)
{
    const RoundTripCase cases[] = {
        { "Text", REG_SZ, BytesOf(std::string_view("hello", 6)) },
        { "Path", REG_EXPAND_SZ, BytesOf(std::string_view("%TEMP%\\x", 9)) },
        { "List", REG_MULTI_SZ, BytesOf(std::string_view("one\0two\0\0", 9)) },
        { "Count", REG_DWORD, Bytes { 0x78, 0x56, 0x34, 0x12 } },
        { "Rect", REG_BINARY, Bytes(16, 0xAB) },
        { "Marker", REG_NONE, Bytes {} },
        { "", REG_SZ, BytesOf(std::string_view("default", 8)) },
    };
    for (HKEY root : { HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE }) {
        HKEY writer = Create(root, "Software\\Test");
        for (const auto& c : cases)
            ASSERT_EQ(Set(writer, c.name, c.type, c.data), ERROR_SUCCESS) << c.name;
        HKEY reader = Open(root, "Software\\Test", KEY_READ);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            DWORD type = 0xFFFF;
            EXPECT_EQ(Query(reader, c.name, &type), c.data);
            EXPECT_EQ(type, c.type);
        }
    }
    // The two roots are separate trees in separate files.
    EXPECT_EQ(Set(Create(HKEY_CURRENT_USER, "Only"), "Where", REG_SZ, BytesOf("user")), ERROR_SUCCESS);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Only", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(Exists("registry/user.db"));
    EXPECT_TRUE(Exists("registry/machine.db"));
}

TEST_F(RegistryTest, KeyAndValueNamesIgnoreCaseAndKeepFirstSpelling)
{
    DWORD disposition = 0;
    Create(HKEY_CURRENT_USER, "Software\\Maker\\Product", &disposition);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    HKEY key = Create(HKEY_CURRENT_USER, "SOFTWARE\\maker\\PRODUCT\\", &disposition);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    EXPECT_EQ(SubKeys(Open(HKEY_CURRENT_USER, "software", KEY_READ)), std::vector<std::string> { "Maker" });

    ASSERT_EQ(Set(key, "Color", REG_DWORD, Bytes { 1, 0, 0, 0 }), ERROR_SUCCESS);
    ASSERT_EQ(Set(key, "COLOR", REG_DWORD, Bytes { 2, 0, 0, 0 }), ERROR_SUCCESS);
    EXPECT_EQ(Query(key, "color"), (Bytes { 2, 0, 0, 0 }));
    char name[16];
    DWORD length = sizeof name;
    ASSERT_EQ(RegEnumValueA(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, "Color");
    length = sizeof name;
    EXPECT_EQ(RegEnumValueA(key, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistryTest, QueryReportsSizeAndRefusesShortBuffers)
{
    HKEY key = Create(HKEY_CURRENT_USER, "Sizes");
    ASSERT_EQ(Set(key, "Long", REG_SZ, BytesOf(std::string_view("0123456789012345678", 20))), ERROR_SUCCESS);

    BYTE buffer[10];
    std::memset(buffer, 'x', sizeof buffer);
    DWORD size = sizeof buffer;
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueExA(key, "Long", nullptr, &type, buffer, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 20u);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(buffer[0], 'x') << "a short buffer is left untouched";

    size = sizeof buffer;
    EXPECT_EQ(RegQueryValueExA(key, "Missing", nullptr, nullptr, buffer, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueExA(key, "Long", nullptr, nullptr, buffer, nullptr), ERROR_INVALID_PARAMETER);

    // A string stored without its zero is terminated in the caller's buffer when there is room.
    ASSERT_EQ(Set(key, "Bare", REG_SZ, BytesOf("abc")), ERROR_SUCCESS);
    char text[8];
    std::memset(text, 'x', sizeof text);
    size = sizeof text;
    EXPECT_EQ(
        RegQueryValueExA(key, "Bare", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 3u);
    EXPECT_STREQ(text, "abc");
}

TEST_F(RegistryTest, RightsOnTheHandleDecideWhatItMayDo)
{
    Create(HKEY_CURRENT_USER, "Rights\\Child");
    ASSERT_EQ(Set(Create(HKEY_CURRENT_USER, "Rights"), "Value", REG_DWORD, Bytes(4, 0)), ERROR_SUCCESS);

    struct Case {
        REGSAM access;
        LONG query, set, remove, create, enumerate;
    };
    constexpr LONG ok = ERROR_SUCCESS, denied = ERROR_ACCESS_DENIED;
    const Case cases[] = {
        { KEY_READ, ok, denied, denied, denied, ok },
        { KEY_QUERY_VALUE, ok, denied, denied, denied, denied },
        { KEY_WRITE, denied, ok, ok, ok, denied },
        { KEY_ALL_ACCESS, ok, ok, ok, ok, ok },
        { GENERIC_READ, ok, denied, denied, denied, ok },
        { MAXIMUM_ALLOWED, ok, ok, ok, ok, ok },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.access);
        ASSERT_EQ(Set(Create(HKEY_CURRENT_USER, "Rights"), "Value", REG_DWORD, Bytes(4, 0)), ERROR_SUCCESS);
        HKEY key = Open(HKEY_CURRENT_USER, "Rights", c.access);
        DWORD size = 0;
        EXPECT_EQ(RegQueryValueExA(key, "Value", nullptr, nullptr, nullptr, &size), c.query);
        EXPECT_EQ(Set(key, "Other", REG_DWORD, Bytes(4, 1)), c.set);
        EXPECT_EQ(RegDeleteValueA(key, "Value"), c.remove);
        HKEY sub = nullptr;
        EXPECT_EQ(RegCreateKeyExA(key, "New", 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr), c.create);
        if (sub)
            RegCloseKey(sub);
        char name[16];
        DWORD length = sizeof name;
        EXPECT_EQ(RegEnumKeyExA(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), c.enumerate);
    }
}

TEST_F(RegistryTest, EnumerationIsSortedAndDeletionNeedsALeaf)
{
    HKEY parent = Create(HKEY_LOCAL_MACHINE, "Sorted");
    for (const char* name : { "Zeta", "alpha", "Beta\\Inner" })
        Create(parent, name);
    EXPECT_EQ(SubKeys(parent), (std::vector<std::string> { "alpha", "Beta", "Zeta" }));

    char shortName[4];
    DWORD length = sizeof shortName;
    EXPECT_EQ(
        RegEnumKeyExA(parent, 0, shortName, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

    EXPECT_EQ(RegDeleteKeyA(parent, "beta"), ERROR_ACCESS_DENIED) << "it has a sub-key";
    HKEY inner = Create(parent, "Beta\\Inner");
    ASSERT_EQ(Set(inner, "Kept", REG_DWORD, Bytes(4, 7)), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(parent, "BETA\\inner"), ERROR_SUCCESS);
    EXPECT_EQ(Set(inner, "Kept", REG_DWORD, Bytes(4, 7)), ERROR_KEY_DELETED);
    EXPECT_EQ(RegDeleteKeyA(parent, "Beta\\Inner"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyA(parent, "Beta"), ERROR_SUCCESS);
    EXPECT_EQ(SubKeys(parent), (std::vector<std::string> { "alpha", "Zeta" }));
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, ""), ERROR_ACCESS_DENIED) << "a root stays";

    // A key made again after a deletion is a new key, empty.
    HKEY again = Create(parent, "Beta\\Inner");
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(again, "Kept", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);

    ASSERT_EQ(Set(parent, "b", REG_DWORD, Bytes(4, 2)), ERROR_SUCCESS);
    ASSERT_EQ(Set(parent, "A", REG_SZ, BytesOf(std::string_view("a", 2))), ERROR_SUCCESS);
    char name[8];
    BYTE data[1];
    length = sizeof name;
    DWORD dataSize = sizeof data;
    DWORD type = 0;
    EXPECT_EQ(RegEnumValueA(parent, 0, name, &length, nullptr, &type, data, &dataSize), ERROR_MORE_DATA);
    EXPECT_STREQ(name, "A");
    EXPECT_EQ(dataSize, 2u);
    EXPECT_EQ(RegDeleteValueA(parent, "a"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(parent, "a"), ERROR_FILE_NOT_FOUND);
    length = sizeof name;
    EXPECT_EQ(RegEnumValueA(parent, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, "b");
}

// Enumeration goes on from the last name it returned; whatever changed in between, each index
// still answers the value at that place in name order.
TEST_F(RegistryTest, EnumerationAnswersEachIndexAfterChanges)
{
    HKEY key = Create(HKEY_CURRENT_USER, "Listed");
    for (const char* name : { "v1", "v2", "v3", "v4", "v5" })
        ASSERT_EQ(Set(key, name, REG_DWORD, Bytes(4, 1)), ERROR_SUCCESS);
    auto at = [&](DWORD index) {
        char name[16];
        DWORD length = sizeof name;
        LONG result = RegEnumValueA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        return result == ERROR_SUCCESS ? std::string(name) : "error " + std::to_string(result);
    };
    EXPECT_EQ(at(0), "v1");
    EXPECT_EQ(at(1), "v2");
    EXPECT_EQ(at(3), "v4") << "a skipped index";
    EXPECT_EQ(at(2), "v3") << "a step back";
    ASSERT_EQ(RegDeleteValueA(key, "V1"), ERROR_SUCCESS);
    EXPECT_EQ(at(3), "v5") << "after a deletion before the last name";
    ASSERT_EQ(Set(key, "v0", REG_DWORD, Bytes(4, 1)), ERROR_SUCCESS);
    EXPECT_EQ(at(4), "v5") << "after an insertion before the last name";

    // Another process's change is seen too; the child opens the key on a connection of its own.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        HKEY own = nullptr;
        _exit(RegOpenKeyExA(HKEY_CURRENT_USER, "Listed", 0, KEY_ALL_ACCESS, &own) == ERROR_SUCCESS
                    && RegDeleteValueA(own, "v0") == ERROR_SUCCESS
                ? 0
                : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(at(4), "error " + std::to_string(ERROR_NO_MORE_ITEMS));
    EXPECT_EQ(at(3), "v5");
}

TEST_F(RegistryTest, BadHandlesAndPathsFail)
{
    struct Case {
        HKEY root;
        const char* subKey;
        LONG want;
    };
    const std::string overLong(256, 'n');
    const Case cases[] = {
        { reinterpret_cast<HKEY>(0x80000007u), "x", ERROR_INVALID_HANDLE }, // resolved by callers above
        { HKEY_PERFORMANCE_DATA, "x", ERROR_INVALID_HANDLE },
        { reinterpret_cast<HKEY>(0x05000123u), "x", ERROR_INVALID_HANDLE },
        { reinterpret_cast<HKEY>(0x01000001u), "x", ERROR_INVALID_HANDLE }, // a handle of another kind
        { HKEY_CURRENT_USER, "\\x", ERROR_BAD_PATHNAME },
        { HKEY_CURRENT_USER, "a\\\\b", ERROR_BAD_PATHNAME },
        { HKEY_CURRENT_USER, overLong.c_str(), ERROR_INVALID_PARAMETER },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subKey);
        HKEY key = nullptr;
        EXPECT_EQ(
            RegCreateKeyExA(c.root, c.subKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), c.want);
        EXPECT_EQ(RegOpenKeyExA(c.root, c.subKey, 0, KEY_READ, &key), c.want);
    }
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Closed", &key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(Set(key, "v", REG_DWORD, Bytes(4, 0)), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, DamagedHiveIsReportedAndLeftAlone)
{
    constexpr std::string_view kDamaged = "not a hive, but somebody's notes\n";
    WriteText("registry/user.db", kDamaged);
    HKEY key = nullptr;
    EXPECT_EQ(
        RegCreateKeyExA(HKEY_CURRENT_USER, "Any", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_REGISTRY_CORRUPT);
    EXPECT_EQ(ReadText("registry/user.db"), kDamaged);
    EXPECT_EQ(Set(Create(HKEY_LOCAL_MACHINE, "Any"), "v", REG_DWORD, Bytes(4, 0)), ERROR_SUCCESS)
        << "the other hive still works";
}

TEST_F(RegistryTest, FailedWriteChangesNothing)
{
    kernel::ScopedFaults faults;
    HKEY key = Create(HKEY_CURRENT_USER, "Atomic");
    ASSERT_EQ(Set(key, "Value", REG_DWORD, Bytes { 1, 0, 0, 0 }), ERROR_SUCCESS);

    kernel::InjectFault(kernel::Fault::RegistryWrite);
    EXPECT_EQ(Set(key, "Value", REG_DWORD, Bytes { 2, 0, 0, 0 }), ERROR_CANTWRITE);
    EXPECT_EQ(Query(key, "Value"), (Bytes { 1, 0, 0, 0 }));

    kernel::InjectFault(kernel::Fault::RegistryWrite);
    HKEY deep = nullptr;
    EXPECT_EQ(RegCreateKeyExA(key, "A\\B\\C", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &deep, nullptr),
        ERROR_CANTWRITE);
    EXPECT_EQ(RegOpenKeyExA(key, "A", 0, KEY_READ, &deep), ERROR_FILE_NOT_FOUND) << "no level is left behind";

    kernel::InjectFault(kernel::Fault::RegistryWrite);
    EXPECT_EQ(RegDeleteValueA(key, "Value"), ERROR_CANTWRITE);
    EXPECT_EQ(Query(key, "Value"), (Bytes { 1, 0, 0, 0 }));
}

TEST_F(RegistryTest, AnotherProcessWritesWhileThisOneReads)
{
    constexpr DWORD kWrites = 40;
    HKEY key = Create(HKEY_CURRENT_USER, "Shared");
    ASSERT_EQ(Set(key, "Counter", REG_DWORD, Bytes(4, 0)), ERROR_SUCCESS);

    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The child opens its own connection; it must not use the parent's.
        HKEY own = nullptr;
        bool ok = RegOpenKeyExA(HKEY_CURRENT_USER, "Shared", 0, KEY_SET_VALUE, &own) == ERROR_SUCCESS;
        for (DWORD i = 1; ok && i <= kWrites; ++i)
            ok = RegSetValueExA(own, "Counter", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), sizeof i)
                == ERROR_SUCCESS;
        _exit(ok ? 0 : 1);
    }
    // Meanwhile this process keeps reading, and now and then writes a value of its own: every
    // read sees a whole value, never an older one than before.
    DWORD last = 0;
    int status = 0;
    for (DWORD i = 0;; ++i) {
        pid_t exited = waitpid(child, &status, WNOHANG);
        DWORD value = 0, size = sizeof value;
        EXPECT_EQ(RegQueryValueExA(key, "Counter", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
        EXPECT_GE(value, last);
        last = value;
        if (i % 16 == 0) {
            EXPECT_EQ(
                RegSetValueExA(key, "Parent", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), sizeof i),
                ERROR_SUCCESS);
        }
        if (exited == child || exited == -1)
            break;
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    Bytes final = Query(key, "Counter");
    DWORD value = 0;
    std::memcpy(&value, final.data(), sizeof value);
    EXPECT_EQ(value, kWrites);
}

// What a child of the many-process test tells its parent through a pipe.
struct ChildReport {
    int failures = 0;
    LONG firstError = ERROR_SUCCESS;
    int64_t slowestOpenUs = 0; // the two key creations that meet the new hive
    int64_t slowestWriteUs = 0; // the value writes after them, all processes writing
};

// Creates a shared key and a key of its own, then writes both as fast as it can, timing each call.
ChildReport WriteAsChild(int child, DWORD writes)
{
    ChildReport report;
    auto timed = [&report](int64_t& slowest, auto&& call) {
        auto start = std::chrono::steady_clock::now();
        LONG result = call();
        auto took = std::chrono::steady_clock::now() - start;
        slowest
            = std::max<int64_t>(slowest, std::chrono::duration_cast<std::chrono::microseconds>(took).count());
        if (result != ERROR_SUCCESS && report.failures++ == 0)
            report.firstError = result;
        return result == ERROR_SUCCESS;
    };
    auto create = [](const std::string& path, HKEY& key) {
        return RegCreateKeyExA(
            HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    };
    HKEY shared = nullptr, own = nullptr;
    bool opened = timed(report.slowestOpenUs, [&] { return create("Software\\Shared", shared); });
    opened = timed(report.slowestOpenUs, [&] {
        return create("Software\\Shared\\Child" + std::to_string(child), own);
    }) && opened;
    for (DWORD i = 1; opened && i <= writes; ++i) {
        auto* bytes = reinterpret_cast<const BYTE*>(&i);
        timed(report.slowestWriteUs,
            [&] { return RegSetValueExA(own, "Counter", 0, REG_DWORD, bytes, sizeof i); });
        timed(report.slowestWriteUs,
            [&] { return RegSetValueExA(shared, "Last", 0, REG_DWORD, bytes, sizeof i); });
    }
    return report;
}

TEST_F(RegistryTest, ManyProcessesOpenAndWriteANewHiveAtOnce)
{
    constexpr int kProcesses = 8;
    constexpr int kRounds = 3;
    constexpr DWORD kWrites = 16;
    ChildReport slowest;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        // A folder no process has used, so every child meets the hive's first use; the last round
        // opens the hive the round before made.
        setenv(
            "PRAVANE_REGISTRY_DIR", Posix("race" + std::to_string(std::min(round, kRounds - 2))).c_str(), 1);
        int gate[2], reports[2];
        ASSERT_EQ(pipe(gate), 0);
        ASSERT_EQ(pipe(reports), 0);
        std::vector<pid_t> children;
        for (int child = 0; child < kProcesses; ++child) {
            pid_t pid = fork();
            ASSERT_NE(pid, -1);
            if (pid == 0) {
                close(gate[1]);
                char go;
                (void)!read(gate[0], &go, 1); // returns when the parent closes the gate
                ChildReport report = WriteAsChild(child, kWrites);
                (void)!write(reports[1], &report, sizeof report); // one atomic write: under PIPE_BUF
                _exit(0);
            }
            children.push_back(pid);
        }
        close(gate[0]);
        close(reports[1]);
        close(gate[1]);
        for (int child = 0; child < kProcesses; ++child) {
            ChildReport report;
            ASSERT_EQ(read(reports[0], &report, sizeof report), static_cast<ssize_t>(sizeof report));
            EXPECT_EQ(report.failures, 0) << "first error " << report.firstError;
            slowest.slowestOpenUs = std::max(slowest.slowestOpenUs, report.slowestOpenUs);
            slowest.slowestWriteUs = std::max(slowest.slowestWriteUs, report.slowestWriteUs);
        }
        close(reports[0]);
        for (pid_t pid : children) {
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        for (int child = 0; child < kProcesses; ++child) {
            const std::string path = "Software\\Shared\\Child" + std::to_string(child);
            EXPECT_EQ(Query(Open(HKEY_CURRENT_USER, path.c_str(), KEY_READ), "Counter"),
                (Bytes { kWrites, 0, 0, 0 }))
                << path;
        }
    }
    // Writers take turns in arrival order, so a write waits about one write of every other
    // process. The figures depend on the disk's sync time; the bounds only catch starvation.
    std::cout << "slowest call of " << kProcesses << " processes: first use " << slowest.slowestOpenUs / 1000
              << " ms, writing " << slowest.slowestWriteUs / 1000 << " ms\n";
    RecordProperty("slowest_open_us", std::to_string(slowest.slowestOpenUs));
    RecordProperty("slowest_write_us", std::to_string(slowest.slowestWriteUs));
    EXPECT_LT(slowest.slowestOpenUs, 10'000'000);
    EXPECT_LT(slowest.slowestWriteUs, 5'000'000);
}

TEST_F(RegistryTest, WriterKilledMidWriteHoldsNobodyUpAndLosesNothing)
{
    HKEY key = Create(HKEY_CURRENT_USER, "Killed");
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        close(acks[0]);
        HKEY own = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, "Killed", 0, KEY_SET_VALUE, &own) != ERROR_SUCCESS)
            _exit(1);
        // Each value is acknowledged once written; the parent kills this loop at some write.
        for (DWORD i = 1;; ++i) {
            if (RegSetValueExA(own, "Counter", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), sizeof i)
                != ERROR_SUCCESS)
                _exit(1);
            (void)!write(acks[1], &i, sizeof i);
        }
    }
    close(acks[1]);
    DWORD acknowledged = 0;
    while (acknowledged < 10)
        ASSERT_EQ(
            read(acks[0], &acknowledged, sizeof acknowledged), static_cast<ssize_t>(sizeof acknowledged));
    kill(child, SIGKILL);
    while (read(acks[0], &acknowledged, sizeof acknowledged) == static_cast<ssize_t>(sizeof acknowledged)) { }
    close(acks[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    Bytes stored = Query(key, "Counter");
    ASSERT_EQ(stored.size(), sizeof(DWORD));
    DWORD value = 0;
    std::memcpy(&value, stored.data(), sizeof value);
    EXPECT_GE(value, acknowledged) << "an acknowledged write was lost";
    EXPECT_LE(value, acknowledged + 1);
    // The dead writer's place in the queue and its half-done transaction are let go.
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Set(key, "After", REG_DWORD, Bytes(4, 1)), ERROR_SUCCESS);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

} // namespace
