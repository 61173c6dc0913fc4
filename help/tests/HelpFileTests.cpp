// The help data files: golden bytes of each format, string lengths at the prefix boundaries,
// and damaged files that keep what was read before the damage.
#include "CStringText.h"

#include "Bookmarks.h"
#include "HelpIndexFile.h"
#include "PageTitleFile.h"
#include "WordListFile.h"

#include "HelpTestSupport.h"

#include <classlib/MemFile.h>

#include <pravane/kernel/Faults.h>
#include <pravane/kernel/FileReplace.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace help;
using helptest::Bytes;
using helptest::FileBytes;

using helptest::Str;

// The bytes a writer produces, through a memory archive.
Bytes Written(const ArchiveBody& body)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        body(ar);
        ar.Close();
    }
    const UINT length = file.GetLength();
    BYTE* data = file.Detach();
    Bytes bytes(data, data + length);
    std::free(data);
    return bytes;
}

TEST(HelpFileFormats, GoldenBytes)
{
    const PageTitle page { "Colours",
        { { "dialog/colorlib.htm", "Colour libraries" }, { "content.htm", "Contents" } } };
    EXPECT_EQ(Written([&](CArchive& ar) { WritePageTitle(ar, page); }),
        FileBytes()
            .Str("Colours")
            .Int(2)
            .Str("dialog/colorlib.htm")
            .Str("Colour libraries")
            .Str("content.htm")
            .Str("Contents")
            .Get());

    const std::vector<IndexEntry> index { { "colour", "dialog/chooscol.htm" },
        { "bookmarks", "dialog/HELPBOOKMARKS.htm" } };
    EXPECT_EQ(Written([&](CArchive& ar) { WriteHelpIndex(ar, index); }),
        FileBytes()
            .Int(2)
            .Str("colour")
            .Str("dialog/chooscol.htm")
            .Str("bookmarks")
            .Str("dialog/HELPBOOKMARKS.htm")
            .Get());

    const std::vector<WordEntry> words { { "colour", { 0, 7 } }, { "none", {} } };
    EXPECT_EQ(Written([&](CArchive& ar) { WriteWordList(ar, words); }),
        FileBytes().Int(2).Str("colour").Int(2).Int(0).Int(7).Str("none").Int(0).Get());

    const std::vector<Bookmark> marks { { "Home", "file://C|/Help/content.htm" } };
    EXPECT_EQ(Written([&](CArchive& ar) { WriteBookmarks(ar, marks); }),
        FileBytes().Int(1).Str("Home").Str("file://C|/Help/content.htm").Get());
}

TEST(HelpFileFormats, StringLengthsAtThePrefixBoundaries)
{
    struct Case {
        size_t length;
        Bytes prefix;
    };
    const Case kCases[] = {
        { 0, { 0x00 } },
        { 254, { 0xFE } },
        { 255, { 0xFF, 0xFF, 0x00 } },
        { 65533, { 0xFF, 0xFD, 0xFF } },
        { 65534, { 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00 } },
        { 70000, { 0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00 } },
    };
    for (const auto& t : kCases) {
        SCOPED_TRACE(t.length);
        const std::string title(t.length, 't');
        const Bytes bytes = Written([&](CArchive& ar) {
            WritePageTitle(ar, PageTitle { title.c_str(), {} });
        });
        ASSERT_EQ(bytes.size(), t.prefix.size() + t.length + 4);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + t.prefix.size()), t.prefix);

        PageTitle read;
        EXPECT_EQ(ReadHelpBytes(bytes, [&](CArchive& ar) { ReadPageTitle(ar, read); }), ReadStatus::Ok);
        EXPECT_EQ(Str(read.title), title);
    }
}

TEST(HelpFileFormats, SixteenBitStringsAreReadAsAnsi)
{
    // 0xFF 0xFFFE, a second prefix of 2 characters, then "Hé" in UTF-16.
    const Bytes bytes = FileBytes().Raw({ 0xFF, 0xFE, 0xFF, 0x02, 'H', 0x00, 0xE9, 0x00 }).Int(0).Get();
    PageTitle read;
    EXPECT_EQ(ReadHelpBytes(bytes, [&](CArchive& ar) { ReadPageTitle(ar, read); }), ReadStatus::Ok);
    EXPECT_EQ(Str(read.title), "H\xe9");
}

// One sound index of three entries and the damages that matter: the entries read before each
// damage stay; a count of 0 or less means none.
TEST(HelpFileFormats, DamagedIndexKeepsWhatWasRead)
{
    const auto three = [](int32_t count) {
        return FileBytes().Int(count).Str("a").Str("a.htm").Str("b").Str("b.htm").Str("c").Str("c.htm").Get();
    };
    const Bytes sound = three(3);
    struct Case {
        const char* what;
        Bytes bytes;
        ReadStatus status;
        size_t kept;
    };
    const Case kCases[] = {
        { "sound", sound, ReadStatus::Ok, 3 },
        // Bytes after the last entry are what a count one down leaves: damage, not entries lost.
        { "bytes after the last entry", FileBytes().Int(1).Str("a").Str("a.htm").Raw({ 1, 2, 3 }).Get(),
            ReadStatus::Damaged, 1 },
        { "count one down", three(2), ReadStatus::Damaged, 2 },
        { "count past the end", three(4), ReadStatus::Damaged, 3 },
        { "count 0x7FFFFFFF", three(0x7FFFFFFF), ReadStatus::Damaged, 3 },
        { "count 0xFFFFFFFF", three(-1), ReadStatus::Damaged, 0 },
        { "count negative", three(-5), ReadStatus::Damaged, 0 },
        { "count 0", three(0), ReadStatus::Damaged, 0 },
        { "count negative, no entries", FileBytes().Int(-5).Get(), ReadStatus::Ok, 0 },
        { "truncated count", Bytes(sound.begin(), sound.begin() + 3), ReadStatus::Damaged, 0 },
        { "string cut short", Bytes(sound.begin(), sound.end() - 2), ReadStatus::Damaged, 2 },
        { "string length past the end",
            FileBytes().Int(2).Str("a").Str("a.htm").Raw({ 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F }).Get(),
            ReadStatus::Damaged, 1 },
    };
    for (const auto& t : kCases) {
        SCOPED_TRACE(t.what);
        std::vector<IndexEntry> entries;
        EXPECT_EQ(ReadHelpBytes(t.bytes, [&](CArchive& ar) { ReadHelpIndex(ar, entries); }), t.status);
        ASSERT_EQ(entries.size(), t.kept);
        if (t.kept > 0) {
            EXPECT_EQ(
                Str(entries.back().topic), std::string(1, static_cast<char>('a' + t.kept - 1)) + ".htm");
        }
    }
}

TEST(HelpFileFormats, DamagedWordListKeepsWholeWords)
{
    struct Case {
        const char* what;
        Bytes bytes;
        ReadStatus status;
        std::vector<std::string> words;
    };
    const Case kCases[] = {
        // A topic count beyond the bytes left ends the reading before the word is taken.
        { "topic count past the end",
            FileBytes().Int(2).Str("one").Int(1).Int(0).Str("two").Int(0x7FFFFFFF).Int(1).Get(),
            ReadStatus::Damaged, { "one" } },
        // A negative topic count is none, like every count of these files.
        { "negative topic count", FileBytes().Int(1).Str("w").Int(-3).Get(), ReadStatus::Ok, { "w" } },
        { "numbers cut short", FileBytes().Int(1).Str("w").Int(2).Int(0).Get(), ReadStatus::Damaged, {} },
    };
    for (const auto& t : kCases) {
        SCOPED_TRACE(t.what);
        std::vector<std::string> words;
        EXPECT_EQ(ReadHelpBytes(t.bytes,
                      [&](CArchive& ar) {
                          ScanWordList(
                              ar, [&](const CString& word, WordTopicsAt) { words.push_back(Str(word)); });
                      }),
            t.status);
        EXPECT_EQ(words, t.words);
    }
}

// A word's numbers are read when it is searched for, wherever they lie: inside the reading
// buffer or far past it.
TEST(HelpFileFormats, WordTopicsAreReadWhereTheScanFoundThem)
{
    std::vector<WordEntry> list = { { "few", { 3, 1 } }, { "many", {} }, { "last", { 7 } } };
    for (DWORD i = 0; i < 10000; ++i)
        list[1].topics.push_back(i * 3);
    CMemFile memory;
    {
        CArchive ar(&memory, CArchive::store);
        WriteWordList(ar, list);
        ar.Close();
    }
    std::vector<std::pair<std::string, WordTopicsAt>> scanned;
    memory.SeekToBegin();
    EXPECT_EQ(ReadHelpArchive(memory,
                  [&](CArchive& ar) {
                      ScanWordList(ar,
                          [&](const CString& word, WordTopicsAt at) { scanned.emplace_back(Str(word), at); });
                  }),
        ReadStatus::Ok);
    ASSERT_EQ(scanned.size(), list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(scanned[i].first, Str(list[i].word));
        std::vector<DWORD> topics;
        ReadWordTopics(memory, scanned[i].second, [&](DWORD topic) { topics.push_back(topic); });
        EXPECT_EQ(topics, list[i].topics);
    }
}

// A help data file read and written again, or nothing when the reading is not Ok.
using ReadAgain = std::function<std::optional<Bytes>(const Bytes&)>;

template <class Record>
ReadAgain StringPairsAgain(
    void (*read)(CArchive&, std::vector<Record>&), void (*write)(CArchive&, const std::vector<Record>&))
{
    return [read, write](const Bytes& bytes) -> std::optional<Bytes> {
        std::vector<Record> records;
        if (ReadHelpBytes(bytes, [&](CArchive& ar) { read(ar, records); }) != ReadStatus::Ok)
            return std::nullopt;
        return Written([&](CArchive& ar) { write(ar, records); });
    };
}

std::optional<Bytes> WordListAgain(const Bytes& bytes)
{
    Bytes copy = bytes;
    CMemFile memory(copy.data(), static_cast<UINT>(copy.size()));
    std::vector<std::pair<CString, WordTopicsAt>> scanned;
    if (ReadHelpArchive(memory,
            [&](CArchive& ar) {
                ScanWordList(
                    ar, [&](const CString& word, WordTopicsAt at) { scanned.emplace_back(word, at); });
            })
        != ReadStatus::Ok)
        return std::nullopt;
    std::vector<WordEntry> words;
    for (const auto& [word, at] : scanned) {
        words.push_back({ word, {} });
        ReadWordTopics(memory, at, [&](DWORD topic) { words.back().topics.push_back(topic); });
    }
    return Written([&](CArchive& ar) { WriteWordList(ar, words); });
}

std::optional<Bytes> PageTitleAgain(const Bytes& bytes)
{
    PageTitle page;
    if (ReadHelpBytes(bytes, [&](CArchive& ar) { ReadPageTitle(ar, page); }) != ReadStatus::Ok)
        return std::nullopt;
    return Written([&](CArchive& ar) { WritePageTitle(ar, page); });
}

struct SweptField {
    size_t offset;
    size_t width;
};

// Walks `strings` archive strings (each under 255 bytes) from `at`, adding each one's length.
size_t StringFields(const Bytes& bytes, size_t at, size_t strings, std::vector<SweptField>& fields)
{
    for (size_t i = 0; i < strings; ++i) {
        fields.push_back({ at, 1 });
        at += 1 + bytes[at];
    }
    return at;
}

// Every count and string length of the four help data files (the index, the bookmarks, the word
// list and a page title file) set to 0, 1, one up, one down, 0xFF and 0x7FFFFFFF: each copy is
// damage, or reads and saves again as stored. A page title file, whose bytes after its last
// entry and counts of 0 or less mean no more entries, saves what it read.
TEST(HelpFileFormats, EveryCountAndLengthIsDamageOrReadsAsStored)
{
    const std::vector<IndexEntry> index { { "colour", "dialog/chooscol.htm" }, { "bookmarks", "bmk.htm" },
        { "search", "find.htm" } };
    const std::vector<Bookmark> marks { { "Home", "file://C|/Help/content.htm" }, { "Find", "find.htm" } };
    const std::vector<WordEntry> words { { "colour", { 0, 2 } }, { "none", {} }, { "search", { 2 } } };
    const PageTitle page { "Colours",
        { { "dialog/colorlib.htm", "Colour libraries" }, { "content.htm", "Contents" } } };
    struct Format {
        const char* what;
        Bytes bytes;
        ReadAgain again;
        std::vector<SweptField> fields;
    };
    std::vector<Format> formats {
        { "index", Written([&](CArchive& ar) { WriteHelpIndex(ar, index); }),
            StringPairsAgain<IndexEntry>(ReadHelpIndex, WriteHelpIndex), {} },
        { "bookmarks", Written([&](CArchive& ar) { WriteBookmarks(ar, marks); }),
            StringPairsAgain<Bookmark>(ReadBookmarks, WriteBookmarks), {} },
        { "word list", Written([&](CArchive& ar) { WriteWordList(ar, words); }), WordListAgain, {} },
        { "page title", Written([&](CArchive& ar) { WritePageTitle(ar, page); }), PageTitleAgain, {} },
    };
    formats[0].fields.push_back({ 0, 4 });
    StringFields(formats[0].bytes, 4, 2 * index.size(), formats[0].fields);
    formats[1].fields.push_back({ 0, 4 });
    StringFields(formats[1].bytes, 4, 2 * marks.size(), formats[1].fields);
    formats[2].fields.push_back({ 0, 4 });
    for (size_t at = 4, word = 0; word < words.size(); ++word) {
        at = StringFields(formats[2].bytes, at, 1, formats[2].fields);
        formats[2].fields.push_back({ at, 4 });
        at += 4 + 4 * words[word].topics.size();
    }
    const size_t count = StringFields(formats[3].bytes, 0, 1, formats[3].fields);
    formats[3].fields.push_back({ count, 4 });
    StringFields(formats[3].bytes, count + 4, 2 * page.seeAlso.size(), formats[3].fields);
    size_t cases = 0;
    for (const Format& format : formats) {
        SCOPED_TRACE(format.what);
        ASSERT_EQ(format.again(format.bytes), format.bytes);
        for (const SweptField& field : format.fields) {
            uint32_t held = 0;
            std::memcpy(&held, format.bytes.data() + field.offset, field.width);
            const uint32_t mask = field.width == 4 ? 0xFFFFFFFFu : 0xFFu;
            std::set<uint32_t> values;
            for (const uint32_t value : { 0u, 1u, held + 1, held - 1, 0xFFu, 0x7FFFFFFFu })
                if ((value & mask) != held)
                    values.insert(value & mask);
            for (const uint32_t value : values) {
                SCOPED_TRACE("+" + std::to_string(field.offset) + " set to " + std::to_string(value));
                Bytes copy = format.bytes;
                std::memcpy(copy.data() + field.offset, &value, field.width);
                ++cases;
                const std::optional<Bytes> again = format.again(copy);
                if (!again)
                    continue;
                EXPECT_EQ(format.again(*again), again);
                // A count below 0 is none, as 0 is, and saved so.
                Bytes stored = copy;
                if (field.width == 4 && static_cast<int32_t>(value) < 0)
                    std::memset(stored.data() + field.offset, 0, 4);
                if (std::string(format.what) != "page title") {
                    EXPECT_EQ(*again, stored);
                } else if (field.offset != count) {
                    const auto read = static_cast<long>(std::min(again->size(), stored.size()));
                    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + read), *again);
                }
            }
        }
    }
    EXPECT_EQ(cases, 125u);
}

class HelpFileWriteTest : public helptest::ScratchFolderTest {
protected:
    static ArchiveBody Count(int32_t count)
    {
        return [count](CArchive& ar) { WriteCount(ar, static_cast<size_t>(count)); };
    }
    // The names in the scratch folder: nothing may be left beside the target.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

// A tool writes its files as replacements and puts them in place together; until then the old
// files stand, and a replacement never put in place leaves nothing behind.
TEST_F(HelpFileWriteTest, ReplacementsWaitForTheirPlace)
{
    const std::string target = Path("Help.idx");
    helptest::WriteBytes(target, FileBytes().Int(1).Get());
    {
        kernel::FileReplace replace(target);
        ASSERT_TRUE(WriteHelpArchive(replace, Count(2)));
        EXPECT_EQ(helptest::ReadBytes(target), FileBytes().Int(1).Get());
        ASSERT_TRUE(replace.Commit());
        EXPECT_EQ(helptest::ReadBytes(target), FileBytes().Int(2).Get());
    }
    {
        kernel::FileReplace replace(target);
        ASSERT_TRUE(WriteHelpArchive(replace, Count(3)));
    }
    EXPECT_EQ(helptest::ReadBytes(target), FileBytes().Int(2).Get());
    EXPECT_EQ(Names(), std::vector<std::string> { "Help.idx" });
}

// A failed write leaves the old file and nothing beside it, and says why through the last
// error: a failed disk write, a missing folder, more than the format holds, and memory or
// another standard-library failure inside the writer.
TEST_F(HelpFileWriteTest, FailuresKeepTheOldFileAndTheirCause)
{
    const std::string target = Path("Help.wls");
    helptest::WriteBytes(target, FileBytes().Int(1).Get());
    {
        kernel::ScopedFaults faults;
        kernel::InjectFault(kernel::Fault::FileWrite);
        EXPECT_FALSE(WriteHelpFile(target.c_str(), Count(7)));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_GEN_FAILURE)); // the device's error
    }
    EXPECT_FALSE(WriteHelpFile(Path("no folder/Help.wls").c_str(), Count(1)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    const struct {
        const char* name;
        ArchiveBody body;
        DWORD error;
    } throwing[] = {
        { "archive", [](CArchive&) { AfxThrowArchiveException(CArchiveException::genericException); },
            ERROR_INVALID_DATA },
        { "memory", [](CArchive&) { throw std::bad_alloc(); }, ERROR_NOT_ENOUGH_MEMORY },
        { "length",
            [](CArchive& ar) {
                WriteCount(ar, 1);
                throw std::length_error("too long");
            },
            ERROR_GEN_FAILURE },
    };
    for (const auto& c : throwing) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(WriteHelpFile(target.c_str(), c.body));
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_EQ(helptest::ReadBytes(target), FileBytes().Int(1).Get());
    EXPECT_EQ(Names(), std::vector<std::string> { "Help.wls" });
}

class PageTitleFileTest : public helptest::ScratchFolderTest { };

TEST_F(PageTitleFileTest, ViewerReadingOfTitleFiles)
{
    PageTitle page;
    EXPECT_EQ(LoadPageTitle(Path("missing.tfs").c_str(), page), ReadStatus::Missing);
    EXPECT_TRUE(page.title.IsEmpty());

    // A negative count: the title and no see-also entries.
    helptest::WriteBytes(Path("none.tfs"), FileBytes().Str("Title").Int(-1).Get());
    EXPECT_EQ(LoadPageTitle(Path("none.tfs").c_str(), page), ReadStatus::Ok);
    EXPECT_EQ(Str(page.title), "Title");
    EXPECT_TRUE(page.seeAlso.empty());

    // A damaged file: an empty title and the entries read before the damage.
    helptest::WriteBytes(
        Path("short.tfs"), FileBytes().Str("Title").Int(3).Str("a.htm").Str("Two words").Str("b.htm").Get());
    EXPECT_EQ(LoadPageTitle(Path("short.tfs").c_str(), page), ReadStatus::Damaged);
    EXPECT_TRUE(page.title.IsEmpty());
    ASSERT_EQ(page.seeAlso.size(), 1u);

    const CString line = SeeAlsoLine(page.seeAlso[0]);
    EXPECT_EQ(Str(line), "a.htm Two words");
    const SeeAlsoEntry split = SplitSeeAlsoLine(std::string_view(line, line.GetLength()));
    EXPECT_EQ(Str(split.topic), "a.htm");
    EXPECT_EQ(Str(split.caption), "Two words");
    const SeeAlsoEntry noBlank = SplitSeeAlsoLine("alone");
    EXPECT_TRUE(noBlank.topic.IsEmpty());
    EXPECT_EQ(Str(noBlank.caption), "alone");
}

} // namespace
