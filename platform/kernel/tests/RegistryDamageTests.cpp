// Damaged hives and hives of another layout: found before anything is written and left byte for
// byte as they were, and never written once damage has been met. Each damaged file is a sound
// hive written through the registry with one fault put in by hand; fuzz_registry found that
// such files were written.
#include <win32/Registry.h>

#include <testkit/TempFolderTest.h>

#include <win32/WinError.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr char kValue[] = "value of alpha";

class DamagedHiveTest : public testkit::TempFolderTest {
protected:
    void UseFolder(const std::string& folder) { setenv("PRAVANE_REGISTRY_DIR", Posix(folder).c_str(), 1); }

    // Makes the registry let go of the hive in use, so that its file holds every change: it keeps
    // one connection per hive and replaces it when the folder changes.
    void Release()
    {
        UseFolder("idle");
        HKEY root = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, nullptr, 0, KEY_READ, &root), ERROR_SUCCESS);
        RegCloseKey(root);
    }

    static LONG CreateKey(const char* path)
    {
        HKEY key = nullptr;
        LONG result
            = RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        if (result == ERROR_SUCCESS)
            RegCloseKey(key);
        return result;
    }

    // A sound user hive holding Software\Alpha (with a value) and Software\Beta.
    std::string SoundHive()
    {
        UseFolder("sound");
        HKEY alpha = nullptr;
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Alpha", 0, nullptr, 0, KEY_ALL_ACCESS,
                      nullptr, &alpha, nullptr),
            ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExA(alpha, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>(kValue), sizeof kValue),
            ERROR_SUCCESS);
        RegCloseKey(alpha);
        EXPECT_EQ(CreateKey("Software\\Beta"), ERROR_SUCCESS);
        Release();
        return ReadText("sound/user.db");
    }

    // The hive's page size, from its file header.
    static size_t PageSize(const std::string& hive)
    {
        size_t size = static_cast<unsigned char>(hive[16]) << 8 | static_cast<unsigned char>(hive[17]);
        return size == 1 ? 65536 : size;
    }

    // Places the bytes as the user hive of a new folder, which becomes the one in use.
    void PlaceHive(const std::string& folder, const std::string& bytes)
    {
        WriteText(folder + "/user.db", bytes);
        UseFolder(folder);
    }
};

TEST_F(DamagedHiveTest, DamagedOrForeignHiveIsFoundBeforeAnyWrite)
{
    const std::string sound = SoundHive();
    ASSERT_GE(sound.size(), 100u);

    // Another program's database: another version stamp, and the rollback journal, which opening
    // it switched to the write-ahead log, rewriting the header.
    std::string foreign = sound;
    foreign[18] = foreign[19] = 1;
    foreign[63] = 7;
    // A page the first writes do not touch (the values' page) made unreadable: opening took no
    // notice, and the next change was written beside the damage.
    std::string damagedPage = sound;
    size_t valueAt = damagedPage.find(kValue);
    ASSERT_NE(valueAt, std::string::npos);
    size_t pageStart = valueAt / PageSize(sound) * PageSize(sound);
    ASSERT_GT(pageStart, 0u) << "the values are not on the first page";
    damagedPage[pageStart] = '\xff'; // the page's kind

    struct Case {
        const char* name;
        const std::string& bytes;
    };
    for (const Case& c : { Case { "foreign", foreign }, Case { "damaged-page", damagedPage } }) {
        SCOPED_TRACE(c.name);
        PlaceHive(c.name, c.bytes);
        EXPECT_EQ(CreateKey("Software\\New"), ERROR_REGISTRY_CORRUPT);
        Release();
        EXPECT_TRUE(ReadText(std::string(c.name) + "/user.db") == c.bytes) << "the file was written";
    }
}

// Damage that appears while the hive is open (another program writes over a page) is met by a
// read, and from then on every change is refused.
TEST_F(DamagedHiveTest, NoChangeOnceDamageWasMet)
{
    const std::string sound = SoundHive();
    PlaceHive("live", sound);
    HKEY alpha = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Alpha", 0, KEY_ALL_ACCESS, &alpha), ERROR_SUCCESS);
    // Another process changes a key, so that this one reads the hive's pages from the file again.
    pid_t writer = fork();
    ASSERT_NE(writer, -1);
    if (writer == 0)
        _exit(CreateKey("Software\\Gamma") == ERROR_SUCCESS ? 0 : 1);
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The values' page, which that change did not touch, is overwritten in the file.
    size_t pageStart = sound.find(kValue) / PageSize(sound) * PageSize(sound);
    ASSERT_GT(pageStart, 0u);
    {
        std::fstream file(Posix("live/user.db"), std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(static_cast<std::streamoff>(pageStart));
        file.put('\xff'); // the page's kind
    }

    char value[sizeof kValue] = {};
    DWORD size = sizeof value;
    EXPECT_EQ(RegQueryValueExA(alpha, "v", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size),
        ERROR_REGISTRY_CORRUPT);
    EXPECT_EQ(CreateKey("Software\\After"), ERROR_REGISTRY_CORRUPT);
    EXPECT_EQ(
        RegSetValueExA(alpha, "w", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2), ERROR_REGISTRY_CORRUPT);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Beta"), ERROR_REGISTRY_CORRUPT);
    HKEY beta = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Beta", 0, KEY_READ, &beta), ERROR_SUCCESS)
        << "what is sound can still be read";
    RegCloseKey(beta);
    RegCloseKey(alpha);
}

} // namespace
