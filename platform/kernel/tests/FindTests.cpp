// Folder listing: patterns, sorting, the parent entries and what each entry reports.
#include <win32/Files.h>
#include <win32/WinError.h>

#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace {

// Every name FindFirstFileA/FindNextFileA report for a pattern, in order; empty with the
// last error kept when nothing is found.
std::vector<std::string> List(const std::string& pattern)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA(pattern.c_str(), &data);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do
        names.push_back(data.cFileName);
    while (FindNextFileA(h, &data));
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(h));
    return names;
}

} // namespace

class FindTest : public testkit::TempFolderTest {
protected:
    void SetUp() override
    {
        testkit::TempFolderTest::SetUp();
        for (const char* name : { "b.dct", "A.DCT", "c.txt", "_x.dct", "noext", "ab.dct" })
            WriteText(std::string("dicts/") + name, "12345");
        std::filesystem::create_directory(Posix("dicts/Sub"));
    }
};

TEST_F(FindTest, PatternsAndSortedOrder)
{
    using Names = std::vector<std::string>;
    struct Case {
        std::string pattern;
        Names want;
    };
    const Case cases[] = {
        { Windows("dicts\\*.*"),
            { ".", "..", "A.DCT", "ab.dct", "b.dct", "c.txt", "noext", "Sub", "_x.dct" } },
        { Windows("DICTS\\*.dct"), { "A.DCT", "ab.dct", "b.dct", "_x.dct" } },
        { Posix("dicts/?.DCT"), { "A.DCT", "b.dct" } },
        { Windows("dicts\\a*"), { "A.DCT", "ab.dct" } },
        { Windows("dicts\\SUB"), { "Sub" } }, // a name without wildcards finds its own spelling
        { Windows("dicts\\b.dct"), { "b.dct" } }, // one that exists as spelled is looked up alone
        { Windows("dicts\\Sub"), { "Sub" } },
        { Windows("dicts\\."), { "." } },
        { Windows("dicts\\.."), { ".." } },
        { "dicts\\*.txt", { "c.txt" } }, // relative to the current folder
        { "C:dicts\\*.txt", { "c.txt" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(List(c.pattern), c.want);
    }
}

TEST_F(FindTest, NothingFound)
{
    struct Case {
        std::string pattern;
        DWORD error;
    };
    const Case cases[] = {
        { Windows("dicts\\*.none"), ERROR_FILE_NOT_FOUND },
        { Windows("missing\\*.*"), ERROR_PATH_NOT_FOUND },
        { Windows("dicts\\c.txt\\*.*"), ERROR_PATH_NOT_FOUND },
        { Windows("dicts\\"), ERROR_FILE_NOT_FOUND },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        WIN32_FIND_DATAA data;
        EXPECT_EQ(FindFirstFileA(c.pattern.c_str(), &data), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST_F(FindTest, EntriesCarryAttributesAndSizes)
{
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA(Windows("dicts\\*b*").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "ab.dct");
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
    ASSERT_TRUE(FindNextFileA(h, &data));
    EXPECT_STREQ(data.cFileName, "b.dct");
    ASSERT_TRUE(FindNextFileA(h, &data));
    EXPECT_STREQ(data.cFileName, "Sub");
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_FALSE(FindNextFileA(h, &data));
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(h));
    EXPECT_FALSE(FindNextFileA(h, &data));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(FindClose(h));
}

// A name looked up alone reports what the folder search reports for it.
TEST_F(FindTest, ANameLookedUpAloneCarriesItsAttributesAndTimes)
{
    WIN32_FIND_DATAA listed;
    HANDLE h = FindFirstFileA(Windows("dicts\\*b.dct").c_str(), &listed);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(FindNextFileA(h, &listed));
    EXPECT_STREQ(listed.cFileName, "b.dct");
    FindClose(h);

    WIN32_FIND_DATAA alone;
    h = FindFirstFileA(Windows("dicts\\b.dct").c_str(), &alone);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(std::memcmp(&alone, &listed, sizeof alone), 0);
    EXPECT_FALSE(FindNextFileA(h, &alone));
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(h));
}

TEST(Find, TheRootHasNoParentEntries)
{
    std::vector<std::string> names = List("C:\\*.*");
    ASSERT_FALSE(names.empty());
    EXPECT_NE(names.front(), ".");
    EXPECT_EQ(std::count(names.begin(), names.end(), ".."), 0);
}

// Names on disk are UTF-8. Those the ANSI page holds are listed in it and found, opened and
// made by that spelling; others are listed as stored.
TEST_F(FindTest, NamesBeyondAsciiAreSpelledInTheAnsiPage)
{
    std::filesystem::create_directories(Posix("names/Blumen \xC3\x84"));
    WriteText("names/\xE6\x97\xA5\xE6\x9C\xAC.txt", "12345"); // Japanese, beyond 1252
    using Names = std::vector<std::string>;
    EXPECT_EQ(List("names\\*"), (Names { ".", "..", "Blumen \xC4", "\xE6\x97\xA5\xE6\x9C\xAC.txt" }));
    EXPECT_EQ(List("names\\blumen \xC4"), Names { "Blumen \xC4" });

    const char* ansi = "names\\Blumen \xC4\\S\xFC\xDFwaren.txt"; // Süßwaren
    const HANDLE made
        = CreateFileA(ansi, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(made, INVALID_HANDLE_VALUE);
    CloseHandle(made);
    EXPECT_TRUE(std::filesystem::exists(Posix("names/Blumen \xC3\x84/S\xC3\xBC\xC3\x9Fwaren.txt")));
    EXPECT_EQ(GetFileAttributesA(ansi), FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(List("names\\Blumen \xC4\\*.txt"), Names { "S\xFC\xDFwaren.txt" });
}

// A named pipe is marked a device, opens without waiting for a writer and reports itself a
// pipe, where a file reports itself a disk file.
TEST_F(FindTest, NamedPipesAreDevicesThatOpenWithoutWaiting)
{
    ASSERT_EQ(mkfifo(Posix("dicts/pipe").c_str(), 0600), 0);
    WIN32_FIND_DATAA data {};
    const HANDLE search = FindFirstFileA("dicts\\pipe", &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    FindClose(search);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DEVICE);
    EXPECT_EQ(GetFileAttributesA("dicts\\pipe"), FILE_ATTRIBUTE_DEVICE);
    for (const char* name : { "dicts\\pipe", "dicts\\b.dct" }) {
        SCOPED_TRACE(name);
        const HANDLE file = CreateFileA(
            name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetFileType(file), std::strstr(name, "pipe") ? FILE_TYPE_PIPE : FILE_TYPE_DISK);
        CloseHandle(file);
    }
}
