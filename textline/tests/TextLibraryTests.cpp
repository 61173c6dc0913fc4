// The colour-set and effects libraries: names kept inside their folder, files read, saved,
// replaced and deleted, damaged files reported and never replaced unasked.
#include <zqtext32/TextLibraries.h>

#include <windows.h>

#include <pravane/kernel/Faults.h>
#include <pravane/kernel/Modules.h>
#include <testkit/TempFolderTest.h>
#include <win32/Modules.h>

#include <classlib/Archive.h>
#include <classlib/MemFile.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

using zqtext32::ColorSet;
using zqtext32::LibraryResult;
using zqtext32::NameCheck;
using zqtext32::SaveMode;
using zqtext32::TextLibrary;

// The trailing slash lets the tests append a file name directly.
constexpr char kColorFolder[] = "program/Library/TextColor Library/";
constexpr char kEffectFolder[] = "program/Library/Effects Library/";

// The bytes of an archive that `write` fills.
template <class Write>
std::string ArchiveBytes(Write write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        // Closing flushes the archive's buffer, so the length taken below covers everything
        // written.
        ar.Close();
    }
    const DWORD length = file.GetLength();
    // The detached buffer belongs to this function, which copies it by length and then frees it.
    BYTE* data = file.Detach();
    std::string bytes(reinterpret_cast<const char*>(data), length);
    std::free(data);
    return bytes;
}

// A colour-set file of `count` records, entry i the cube colour i.
std::string ColorSetBytes(int count, int records)
{
    // The count and the number of records are separate, so a file can claim more than it holds:
    // (20, 19) lacks its last record, and (-1, 0) is a bare negative count.
    return ArchiveBytes([&](CArchive& ar) {
        ar << count;
        for (int i = 0; i < records; ++i) {
            DColorItem item(zqcolor::CubeColor(i), 1);
            item.Serialize(ar);
        }
    });
}

std::string EffectBytes(const char* text)
{
    // A string this short is stored as one length byte followed by its characters, which lets a
    // test alter the length through byte 0.
    return ArchiveBytes([&](CArchive& ar) { ar << CString(text); });
}

// Entry i is cube colour first + i, so sets made from different starting points can be told apart.
// NumberedColors(0) equals the first twenty records of ColorSetBytes.
ColorSet NumberedColors(int first)
{
    ColorSet colors;
    for (int i = 0; i < DTLine::kColors; ++i)
        colors[i] = DColorItem(zqcolor::CubeColor(first + i), 1);
    return colors;
}

// Points the program path into the test's temporary folder, so the libraries, which are found
// beside the program, are read and written there. The path is shared by the whole process, so each
// test has to put it back.
class TextLibraryTest : public testkit::TempFolderTest {
protected:
    void SetUp() override
    {
        // The base class goes first, because Posix needs the temporary folder it sets up.
        TempFolderTest::SetUp();
        std::filesystem::create_directories(Posix("program"));
        m_realProgram = kernel::ModulePath(GetModuleHandleA(nullptr));
        // Only the folder part has to exist; no file named zq is created.
        kernel::SetProgramPathForTests(Posix("program/zq"));
    }
    void TearDown() override
    {
        // The real path returns before the temporary folder is torn down, so the program path does
        // not point into it meanwhile.
        kernel::SetProgramPathForTests(m_realProgram);
        TempFolderTest::TearDown();
    }
    // The names of the files in the folder, in order.
    std::vector<std::string> FilesIn(const std::string& folder)
    {
        // A folder that was not created gives an empty list, so a test can ask for "no files"
        // without caring whether the folder exists. Subfolders are listed as well as files.
        std::vector<std::string> names;
        if (!Exists(folder))
            return names;
        for (const auto& entry : std::filesystem::directory_iterator(Posix(folder)))
            names.push_back(entry.path().filename().string());
        // A directory iterator promises no order, so the names are sorted for comparison with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string m_realProgram;
};

TEST_F(TextLibraryTest, FoldersAreBesideTheProgram)
{
    EXPECT_EQ(zqtext32::LibraryFolder(TextLibrary::ColorSets),
        Windows("program") + "\\Library\\TextColor Library\\");
    EXPECT_EQ(
        zqtext32::LibraryFolder(TextLibrary::Effects), Windows("program") + "\\Library\\Effects Library\\");
}

TEST(TextLibraryNames, OnlyPlainFileNamesOfAtMostFiftyCharactersPass)
{
    // The limit itself passes and one character more does not.
    const std::string fifty(50, 'n');
    struct Case {
        std::string name;
        NameCheck check;
    };
    // Device names are refused in any letter case, with an extension or with trailing blanks, but
    // only as the whole stem: "COM10" and "Console" merely begin like one. Blanks are dropped
    // before the emptiness check, so "   " is Empty rather than Invalid.
    const Case cases[] = {
        { "Sunset", NameCheck::Ok },
        { "  Sea \t ", NameCheck::Ok }, // trailing blanks are dropped, leading ones kept
        { "v1.2 (old)", NameCheck::Ok },
        { "COM10", NameCheck::Ok },
        { "Console", NameCheck::Ok },
        { fifty, NameCheck::Ok },
        { fifty + "n", NameCheck::TooLong },
        { "", NameCheck::Empty },
        { "   ", NameCheck::Empty },
        { "..\\x", NameCheck::Invalid },
        { "../x", NameCheck::Invalid },
        { "a\\b", NameCheck::Invalid },
        { "C:x", NameCheck::Invalid },
        { "\\\\server\\share", NameCheck::Invalid },
        { ".", NameCheck::Invalid },
        { "..", NameCheck::Invalid },
        { "name.", NameCheck::Invalid },
        { "a*b", NameCheck::Invalid },
        { "a?b", NameCheck::Invalid },
        { "a\"b", NameCheck::Invalid },
        { "a<b>", NameCheck::Invalid },
        { "a|b", NameCheck::Invalid },
        { "tab\tinside", NameCheck::Invalid },
        { "CON", NameCheck::Invalid },
        { "nul.txt", NameCheck::Invalid },
        { "Aux ", NameCheck::Invalid },
        { "com1", NameCheck::Invalid },
        { "LPT9.set", NameCheck::Invalid },
        { "prn", NameCheck::Invalid },
    };
    for (const Case& c : cases)
        EXPECT_EQ(zqtext32::CheckEntryName(c.name), c.check) << '"' << c.name << '"';
}

TEST_F(TextLibraryTest, NamesThatLeaveTheFolderWriteAndDeleteNothing)
{
    // The two files sit where the relative names would land from the colour folder: "..\victim" in
    // Library, and "..\Effects Library\victim" in the neighbouring library.
    WriteText("program/Library/victim", "keep");
    WriteText(std::string(kEffectFolder) + "victim", "keep");
    const char* names[]
        = { "..\\victim", "../victim", "..\\Effects Library\\victim", "C:\\victim", "..", "NUL" };
    // Replace mode is used so that a refusal can only come from the name, not from a file that
    // already exists.
    for (const char* name : names) {
        EXPECT_EQ(
            zqtext32::SaveColorSet(name, NumberedColors(0), SaveMode::Replace), LibraryResult::InvalidName)
            << name;
        EXPECT_EQ(zqtext32::SaveEffect(name, tagEFFECT {}, SaveMode::Replace), LibraryResult::InvalidName)
            << name;
        EXPECT_EQ(zqtext32::DeleteEntry(TextLibrary::ColorSets, name), LibraryResult::InvalidName) << name;
        EXPECT_FALSE(zqtext32::EntryFileExists(TextLibrary::ColorSets, name)) << name;
    }
    EXPECT_EQ(ReadText("program/Library/victim"), "keep");
    EXPECT_EQ(ReadText(std::string(kEffectFolder) + "victim"), "keep");
    // The refusal comes before any file is made, so the colour folder is still empty or absent.
    EXPECT_EQ(FilesIn(kColorFolder), std::vector<std::string> {});
    EXPECT_FALSE(Exists("victim"));
}

TEST_F(TextLibraryTest, ColorSetsSaveReplaceLoadAndDelete)
{
    // Saving makes the folders; the file is the count and twenty records.
    ASSERT_EQ(zqtext32::SaveColorSet("Warm  ", NumberedColors(10), SaveMode::New), LibraryResult::Ok);
    // The name was given with two trailing blanks, yet the file is plain "Warm". The expected
    // bytes are built separately, from the count of 20 and the records.
    EXPECT_EQ(ReadText(std::string(kColorFolder) + "Warm"), ArchiveBytes([](CArchive& ar) {
        ar << 20;
        for (DColorItem item : NumberedColors(10))
            item.Serialize(ar);
    }));
    // A new save under a taken name, in any letter case, is refused and changes nothing.
    EXPECT_EQ(zqtext32::SaveColorSet("WARM", NumberedColors(30), SaveMode::New), LibraryResult::Exists);
    // The first colours are still there, so the refused save wrote nothing.
    EXPECT_EQ(zqtext32::ReadColorSets().entries.at(0).colors, NumberedColors(10));
    // Replacing keeps one entry of that name.
    ASSERT_EQ(zqtext32::SaveColorSet("warm", NumberedColors(30), SaveMode::Replace), LibraryResult::Ok);
    ASSERT_EQ(zqtext32::SaveColorSet("Cold", NumberedColors(60), SaveMode::New), LibraryResult::Ok);
    // The listing is sorted by name: "Cold" was saved last but comes first.
    const auto listing = zqtext32::ReadColorSets();
    ASSERT_EQ(listing.entries.size(), 2u);
    EXPECT_EQ(listing.entries[0].name, "Cold");
    EXPECT_EQ(listing.entries[0].colors, NumberedColors(60));
    EXPECT_EQ(listing.entries[1].colors, NumberedColors(30));
    EXPECT_TRUE(listing.damaged.empty());
    // The replacing save was given "warm", but the file keeps its first spelling.
    EXPECT_EQ(FilesIn(kColorFolder), (std::vector<std::string> { "Cold", "Warm" })); // no temporaries left

    EXPECT_EQ(zqtext32::DeleteEntry(TextLibrary::ColorSets, "Warm"), LibraryResult::Ok);
    EXPECT_EQ(zqtext32::DeleteEntry(TextLibrary::ColorSets, "Warm"), LibraryResult::Failed);
    // The last error is read straight after the failed delete, since another system call in
    // between could overwrite it.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FilesIn(kColorFolder), std::vector<std::string> { "Cold" });
}

TEST_F(TextLibraryTest, ColorSetFilesOfOtherCountsAndDamagedOnesAreReadAsFarAsTheyGo)
{
    // Five holds fewer records than a set and Thirty more, but both agree with their own counts,
    // so both are readable. The next three are damaged: one record short, a negative count, and no
    // count at all.
    WriteText(std::string(kColorFolder) + "Five", ColorSetBytes(5, 5));
    WriteText(std::string(kColorFolder) + "Thirty", ColorSetBytes(30, 30));
    WriteText(std::string(kColorFolder) + "Cut", ColorSetBytes(20, 19));
    WriteText(std::string(kColorFolder) + "Negative", ColorSetBytes(-1, 0));
    WriteText(std::string(kColorFolder) + "Empty", "");
    // A subfolder is neither an entry nor a damaged file; the listing passes over it.
    std::filesystem::create_directories(Posix(std::string(kColorFolder) + "Folder"));
    const auto listing = zqtext32::ReadColorSets();

    ASSERT_EQ(listing.entries.size(), 2u);
    EXPECT_EQ(listing.entries[0].name, "Five");
    // Entries past the file's own count take the default colour: 0 to 4 come from the file and 5
    // to 19 do not.
    for (int i = 0; i < DTLine::kColors; ++i)
        EXPECT_EQ(listing.entries[0].colors[i], i < 5 ? DColorItem(zqcolor::CubeColor(i), 1) : DColorItem())
            << i;
    EXPECT_EQ(listing.entries[1].name, "Thirty");
    EXPECT_EQ(listing.entries[1].colors, NumberedColors(0)); // the first twenty
    std::vector<std::string> damaged;
    for (const zqtext32::DamagedEntry& entry : listing.damaged)
        damaged.push_back(entry.name);
    // Damaged files are sorted by name as well; "Negative" was written before "Empty".
    EXPECT_EQ(damaged, (std::vector<std::string> { "Cut", "Empty", "Negative" }));

    // A damaged file is never replaced by a new save; only an agreed one replaces it.
    EXPECT_EQ(zqtext32::SaveColorSet("cut", NumberedColors(0), SaveMode::New), LibraryResult::Exists);
    // The damaged file's bytes are untouched after the refused save.
    EXPECT_EQ(ReadText(std::string(kColorFolder) + "Cut"), ColorSetBytes(20, 19));
    // Even an agreed replacement cannot put a file where a folder of that name stands.
    EXPECT_EQ(zqtext32::SaveColorSet("Folder", NumberedColors(0), SaveMode::Replace), LibraryResult::Failed);
}

// A colour set's count and each record's name length, and an effect's string length, set to 0, 1,
// one up, one down, 0xFF and 0x7FFFFFFF: each file is listed as damaged (a count below 20 over as
// many records, which leaves the rest at their defaults, is
// ColorSetFilesOfOtherCountsAndDamagedOnesAreReadAsFarAsTheyGo's).
TEST_F(TextLibraryTest, EveryCountAndLengthIsDamagedOrReadsAsStored)
{
    const std::string colors = ColorSetBytes(20, 20);
    // The first field is the set's count, four bytes at the start of the file.
    std::vector<std::pair<size_t, size_t>> fields { { 0, 4 } }; // offset, width
    // A record has eight fixed bytes, the name's length byte and the name, so the next one starts
    // 9 + length further on. With seven-letter names that is 16 bytes, which puts the length bytes
    // at 12, 28, 44 and so on.
    for (size_t at = 4, record = 0; record < DTLine::kColors; ++record) {
        fields.push_back({ at + 8, 1 });
        at += 9 + static_cast<unsigned char>(colors[at + 8]);
    }
    size_t cases = 0;
    std::vector<std::string> quiet;
    for (const auto& [offset, width] : fields) {
        // Starting from zero lets a one-byte field be copied into the low byte and compared as a
        // number.
        uint32_t held = 0;
        std::memcpy(&held, colors.data() + offset, width);
        for (const uint32_t value : { 0u, 1u, held + 1, held - 1, 0xFFu, 0x7FFFFFFFu }) {
            // A one-byte field keeps only the low byte, so 0x7FFFFFFF becomes 0xFF and that case
            // runs twice; both runs are counted.
            const uint32_t cut = width == 4 ? value : value & 0xFF;
            if (cut == held)
                continue;
            SCOPED_TRACE("+" + std::to_string(offset) + " set to " + std::to_string(cut));
            // Each case starts from the intact bytes, so just one field is wrong at a time.
            // Writing to the same name keeps a single file in the folder, which is why exactly one
            // damaged entry is expected.
            std::string copy = colors;
            std::memcpy(copy.data() + offset, &cut, width);
            WriteText(std::string(kColorFolder) + "Swept", copy);
            ++cases;
            // None of these is a set as stored: the file holds twenty records, each named.
            if (zqtext32::ReadColorSets().damaged.size() != 1)
                quiet.push_back("+" + std::to_string(offset) + " set to " + std::to_string(cut));
        }
    }
    // The text is 25 characters long: five numbers, each right-aligned in four places and followed
    // by a blank.
    const std::string effect = EffectBytes("  41  -50   50  -85    0 ");
    // The true length, 25, is left out. 24 leaves one byte unread and 26 asks for one too many;
    // both count as damage.
    for (const uint32_t value : { 0u, 1u, 24u, 26u, 0xFFu }) {
        SCOPED_TRACE("effect's length set to " + std::to_string(value));
        std::string copy = effect;
        copy[0] = static_cast<char>(value);
        WriteText(std::string(kEffectFolder) + "Swept", copy);
        ++cases;
        EXPECT_EQ(zqtext32::ReadEffects().damaged.size(), 1u);
    }
    // The count field gives 6 cases, the twenty name lengths 6 each and the effect 5: 6 + 120 + 5
    // = 131. The total guards against a loop that silently skips fields.
    EXPECT_EQ(cases, 131u);
    // Left: the fourteenth record's name length one down shifts the records after it by a byte,
    // and they happen to end on the file's end: read as other colours, listed. No count tells it.
    EXPECT_EQ(quiet, std::vector<std::string> { "+220 set to 6" });
}

TEST_F(TextLibraryTest, EffectsKeepTheirFiveNumbers)
{
    WriteText(std::string(kEffectFolder) + "Tilted", EffectBytes("  41  -50   50  -85    0 "));
    // Words before the first number are skipped, so this reads as 9, 1, 2, 3, 4.
    WriteText(std::string(kEffectFolder) + "Labelled", EffectBytes("Old: 9 1 2 3 4"));
    WriteText(std::string(kEffectFolder) + "Four", EffectBytes("1 2 3 4"));
    WriteText(std::string(kEffectFolder) + "Octal", EffectBytes("010 0x1 0 0 0"));
    // The first reserved value is 7 to show that it is not stored: the file has room only for the
    // effect and its four parameters, and reading sets that value to 1.
    const tagEFFECT saved { 98, { 7, 0, 0, 0 }, -80, 80, 12, -3 };
    ASSERT_EQ(zqtext32::SaveEffect("Mine", saved, SaveMode::New), LibraryResult::Ok);
    EXPECT_EQ(ReadText(std::string(kEffectFolder) + "Mine"), EffectBytes("  98  -80   80   12   -3 "));

    const auto listing = zqtext32::ReadEffects();
    struct Want {
        const char* name;
        tagEFFECT effect;
    };
    // In name order, which is how the listing returns them, not the order in which they were
    // written.
    const Want want[] = {
        { "Labelled", { 9, { 1, 0, 0, 0 }, 1, 2, 3, 4 } },
        { "Mine", { 98, { 1, 0, 0, 0 }, -80, 80, 12, -3 } },
        { "Tilted", { 41, { 1, 0, 0, 0 }, -50, 50, -85, 0 } },
    };
    // An assertion, because the loop below indexes the listing by the expected size.
    ASSERT_EQ(listing.entries.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(listing.entries[i].name, want[i].name);
        // The comparison covers the raw bytes, so the reserved values are checked along with the
        // numbers.
        EXPECT_EQ(std::memcmp(&listing.entries[i].effect, &want[i].effect, sizeof(tagEFFECT)), 0)
            << want[i].name;
    }
    ASSERT_EQ(listing.damaged.size(), 2u); // "Four" and "Octal": "0x1" is not a decimal number
    EXPECT_EQ(listing.damaged[0].name, "Four");
}

TEST_F(TextLibraryTest, AFailedWriteLeavesTheOldFileAndNoTemporary)
{
    ASSERT_EQ(zqtext32::SaveColorSet("Warm", NumberedColors(10), SaveMode::New), LibraryResult::Ok);
    const std::string before = ReadText(std::string(kColorFolder) + "Warm");
    // Opening and writing fail in turn. The second round can use the same starting file only
    // because the first must leave it unchanged.
    for (kernel::Fault fault : { kernel::Fault::FileOpen, kernel::Fault::FileWrite }) {
        kernel::InjectFault(fault);
        EXPECT_EQ(
            zqtext32::SaveColorSet("Warm", NumberedColors(40), SaveMode::Replace), LibraryResult::Failed);
        // Cleared before the checks, so the injected failure cannot affect the reads that follow.
        kernel::ClearFaults();
        EXPECT_EQ(ReadText(std::string(kColorFolder) + "Warm"), before);
        // A temporary left by the failed save would appear here as a second name.
        EXPECT_EQ(FilesIn(kColorFolder), std::vector<std::string> { "Warm" });
    }
}

TEST_F(TextLibraryTest, TheMatchingSetIsTheFirstWithTheLinesColoursOfItsPlanes)
{
    DTLine line;
    line.m_effect.nEffect = 2; // two planes: six colours compared
    zqtext32::ApplyColorSet(line, NumberedColors(0));
    ColorSet differsPastThePlanes = NumberedColors(0);
    // Entry 6 is the first one past the six compared for two planes, so this set still matches.
    differsPastThePlanes[6] = DColorItem(kNoColor, 1);
    ColorSet differsInAPlane = NumberedColors(0);
    // Entry 5 is the last of those six, so this set matches in neither case.
    differsInAPlane[5] = DColorItem(kNoColor, 1);
    const std::vector<zqtext32::ColorSetEntry> sets = {
        { "a", differsInAPlane },
        { "b", differsPastThePlanes },
        { "c", NumberedColors(0) },
    };
    // Both "b" and "c" match; the lower index wins.
    EXPECT_EQ(zqtext32::MatchingColorSet(sets, line), 1);
    line.m_effect.nEffect = 7; // six planes: fourteen colours
    // Fourteen colours take in entry 6, so "b" drops out and only "c" is left.
    EXPECT_EQ(zqtext32::MatchingColorSet(sets, line), 2);
    EXPECT_EQ(zqtext32::MatchingColorSet({ sets[0] }, line), -1);
    // All twenty colours come back, not just those of the effect's planes.
    EXPECT_EQ(zqtext32::LineColors(line), NumberedColors(0));
}

} // namespace
