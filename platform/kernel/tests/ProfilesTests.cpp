// INI profiles: lookups without regard to case, trimming and quotes, lists and truncation,
// integers, edits that keep the rest of the file, and writes that fail without damage.
#include <win32/Profiles.h>

#include <testkit/TempFolderTest.h>

#include <pravane/kernel/Faults.h>
#include <win32/WinError.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::string_view kSample = "; settings of the sample\r\n"
                                     "[Window]\r\n"
                                     "  Left = 10  \r\n"
                                     "Title=\"Quoted value\"\r\n"
                                     "Single='x'\r\n"
                                     "Half=\"open\r\n"
                                     "Empty=\r\n"
                                     "; a comment inside\r\n"
                                     "\r\n"
                                     "[ Other ]\r\n"
                                     "key=other\r\n";

// Profile files in the test's own folder, and its own Windows folder for bare file names.
class ProfilesTest : public testkit::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        WriteText("sample.ini", kSample);
        m_sample = Windows("sample.ini");
    }

    std::string Get(const char* section, const char* key, const char* fallback = "", DWORD size = 64) const
    {
        std::string buffer(size, '#');
        DWORD length
            = GetPrivateProfileStringA(section, key, fallback, buffer.data(), size, m_sample.c_str());
        return buffer.substr(0, length);
    }

    std::string m_sample;

private:
};

TEST_F(ProfilesTest, LookupsIgnoreCaseTrimBlanksAndDropQuotes)
{
    struct Case {
        const char* section;
        const char* key;
        const char* fallback;
        const char* want;
    };
    const Case cases[] = {
        { "window", "LEFT", "d", "10" },
        { "WINDOW", "title", "d", "Quoted value" },
        { "Window", "single", "d", "x" },
        { "Window", "Half", "d", "\"open" }, // quotes are dropped only in pairs
        { "Window", "Empty", "d", "" }, // present but empty is not missing
        { "Window", "Missing", "fallback  ", "fallback" },
        { "Window", "; a comment inside", "d", "d" },
        { "other", "KEY", "d", "other" },
        { "Nowhere", "Left", nullptr, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.section << '/' << c.key);
        EXPECT_EQ(Get(c.section, c.key, c.fallback), c.want);
    }
}

TEST_F(ProfilesTest, ListsAndTruncationFollowTheDocumentedResults)
{
    using namespace std::string_literals;
    EXPECT_EQ(Get(nullptr, nullptr), "Window\0Other\0"s);
    EXPECT_EQ(Get("window", nullptr), "Left\0Title\0Single\0Half\0Empty\0"s);

    char buffer[8];
    EXPECT_EQ(GetPrivateProfileStringA("Window", "Title", "", buffer, 5, m_sample.c_str()), 4u);
    EXPECT_STREQ(buffer, "Quot");
    EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "", buffer, 8, m_sample.c_str()), 6u);
    EXPECT_EQ(std::string(buffer, 8), "Window\0\0"s);
    EXPECT_EQ(GetPrivateProfileStringA("Other", nullptr, "", buffer, 6, m_sample.c_str()), 4u);
    EXPECT_EQ(std::string(buffer, 5), "key\0\0"s);

    EXPECT_EQ(GetPrivateProfileSectionA("OTHER", buffer, 8, m_sample.c_str()), 6u);
    EXPECT_EQ(std::string(buffer, 8), "key=ot\0\0"s);
}

TEST_F(ProfilesTest, IntegersReadLeadingDigitsWithSign)
{
    struct Case {
        const char* text;
        UINT want;
    };
    const Case cases[] = {
        { "42", 42 },
        { " -7 ", static_cast<UINT>(-7) },
        { "+5", 5 },
        { "12abc", 12 },
        { "abc", 0 },
        { "\"9\"", 9 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(WritePrivateProfileStringA("Numbers", "n", c.text, m_sample.c_str()));
        EXPECT_EQ(GetPrivateProfileIntA("numbers", "N", 99, m_sample.c_str()), c.want);
    }
    EXPECT_EQ(GetPrivateProfileIntA("Numbers", "missing", -3, m_sample.c_str()), static_cast<UINT>(-3));
}

TEST_F(ProfilesTest, MissingFileGivesTheDefault)
{
    std::string missing = Windows("nowhere/none.ini");
    char buffer[16];
    EXPECT_EQ(GetPrivateProfileStringA("a", "b", "dflt", buffer, sizeof buffer, missing.c_str()), 4u);
    EXPECT_STREQ(buffer, "dflt");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetPrivateProfileIntA("a", "b", 17, missing.c_str()), 17u);
    EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "", buffer, sizeof buffer, missing.c_str()), 0u);
    EXPECT_EQ(std::string(buffer, 2), std::string(2, '\0'));
    EXPECT_FALSE(WritePrivateProfileStringA("a", "b", "c", missing.c_str())) << "its folder is missing";
    EXPECT_TRUE(WritePrivateProfileStringA("a", "b", nullptr, Windows("absent.ini").c_str()));
    EXPECT_FALSE(Exists("absent.ini")) << "deleting from a missing file creates nothing";
}

TEST_F(ProfilesTest, EditsKeepEveryOtherLine)
{
    ASSERT_TRUE(WritePrivateProfileStringA("WINDOW", "left", "20", m_sample.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("window", "Top", "5", m_sample.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Window", "Single", nullptr, m_sample.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Other", nullptr, nullptr, m_sample.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("New", "k", "v", m_sample.c_str()));
    EXPECT_EQ(ReadText("sample.ini"),
        "; settings of the sample\r\n"
        "[Window]\r\n"
        "Left=20\r\n"
        "Title=\"Quoted value\"\r\n"
        "Half=\"open\r\n"
        "Empty=\r\n"
        "; a comment inside\r\n"
        "Top=5\r\n"
        "\r\n"
        "[New]\r\n"
        "k=v\r\n");
}

TEST_F(ProfilesTest, BareNamesLiveInTheWindowsFolder)
{
    EXPECT_EQ(GetProfileIntA("windows", "oleinplaceborderwidth", 4), 4u);
    ASSERT_TRUE(WriteProfileStringA("windows", "OleInPlaceBorderWidth", "6"));
    EXPECT_EQ(GetProfileIntA("Windows", "oleinplaceborderwidth", 4), 6u);
    EXPECT_EQ(ReadText("windows/win.ini"), "[windows]\r\nOleInPlaceBorderWidth=6\r\n");

    WriteText("windows/Module.INI", "[s]\nk=lf\n");
    ASSERT_TRUE(WritePrivateProfileStringA("s", "j", "new", "module.ini"));
    EXPECT_EQ(ReadText("windows/Module.INI"), "[s]\nk=lf\nj=new\n")
        << "found without regard to case, LF kept";
}

// Found by fuzz_profiles_write: lines were stored with the file's first line break, so in a
// file of LF lines a line ending in two CRs lost one, and a value nobody wrote changed.
TEST_F(ProfilesTest, UntouchedLinesKeepTheirOwnLineBreaks)
{
    WriteText("mixed.ini", "[s]\nk=1\r\nv=x\r\r\n; no break at the end");
    std::string path = Windows("mixed.ini");
    char before[8];
    ASSERT_EQ(GetPrivateProfileStringA("s", "v", "", before, sizeof before, path.c_str()), 2u);
    ASSERT_TRUE(WritePrivateProfileStringA("s", "k", "2", path.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("s", "j", "new", path.c_str()));
    EXPECT_EQ(ReadText("mixed.ini"), "[s]\nk=2\r\nv=x\r\r\n; no break at the end\nj=new\n");
    char after[8];
    EXPECT_EQ(GetPrivateProfileStringA("s", "v", "", after, sizeof after, path.c_str()), 2u);
    EXPECT_STREQ(after, before);

    // A last line whose final CR stood for its break keeps the CR before it when lines follow.
    WriteText("tail.ini", "[s]\nv=x\r\r");
    path = Windows("tail.ini");
    ASSERT_TRUE(WritePrivateProfileStringA("t", "j", "new", path.c_str()));
    EXPECT_EQ(ReadText("tail.ini"), "[s]\nv=x\r\r\n[t]\nj=new\n");
    EXPECT_EQ(GetPrivateProfileStringA("s", "v", "", after, sizeof after, path.c_str()), 2u);
}

TEST_F(ProfilesTest, RefusedOrFailedWritesLeaveTheFileIntact)
{
    kernel::ScopedFaults faults;
    kernel::InjectFault(kernel::Fault::FileWrite);
    EXPECT_FALSE(WritePrivateProfileStringA("Window", "Left", "99", m_sample.c_str()));
    EXPECT_EQ(ReadText("sample.ini"), kSample);
    for (const auto& entry : std::filesystem::directory_iterator(Posix()))
        EXPECT_TRUE(entry.path().filename() == "sample.ini" || entry.is_directory()) << entry.path();

    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    const Case refused[] = {
        { "Window", "Left", "1\r\n[Injected]" },
        { "Window", "a=b", "1" },
        { "Window", "[Fake]", "1" },
        { "Win]dow", "Left", "1" },
        { nullptr, "Left", "1" },
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(testing::Message() << (c.section ? c.section : "(null)") << '/' << c.key);
        EXPECT_FALSE(WritePrivateProfileStringA(c.section, c.key, c.value, m_sample.c_str()));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    EXPECT_EQ(ReadText("sample.ini"), kSample);
}

// Writers in several processes, each setting keys of its own in one file, take turns: every
// acknowledged key is in the file afterwards.
TEST_F(ProfilesTest, WritersInSeveralProcessesLoseNoKey)
{
    constexpr int kProcesses = 8;
    constexpr int kKeysEach = 50;
    const auto key = [](int p, int k) {
        std::string name = "p";
        name.append(std::to_string(p)).append("k").append(std::to_string(k));
        return name;
    };
    const std::string path = Windows("shared.ini");
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int refused = 0;
            for (int k = 0; k < kKeysEach; ++k)
                refused
                    += WritePrivateProfileStringA("Keys", key(p, k).c_str(), key(p, k).c_str(), path.c_str())
                    ? 0
                    : 1;
            _exit(refused);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "refused writes: " << WEXITSTATUS(status);
    }
    std::set<std::string> expected;
    for (int p = 0; p < kProcesses; ++p)
        for (int k = 0; k < kKeysEach; ++k)
            expected.insert(key(p, k));
    std::string names(16384, '\0');
    names.resize(GetPrivateProfileStringA(
        "Keys", nullptr, "", names.data(), static_cast<DWORD>(names.size()), path.c_str()));
    std::set<std::string> found;
    for (size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
        const std::string name = names.substr(at, names.find('\0', at) - at);
        char value[32];
        GetPrivateProfileStringA("Keys", name.c_str(), "", value, sizeof value, path.c_str());
        EXPECT_EQ(value, name);
        found.insert(name);
    }
    EXPECT_EQ(found, expected);
}

} // namespace
