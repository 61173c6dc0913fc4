// The Open and Save dialogs' rules apart from the windows: filters, the name field's name lists,
// paths typed relative to the folder, the default extension and the record's result buffer.
#include "FileChoice.h"
#include "FileFilters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using commdlg::FileFilter;

TEST(FileFilters, PairsEndAtTheEmptyNameAndPatternsSplitOnSemicolons)
{
    const char pairs[] = "Text\0*.txt\0Pictures\0*.bmp; *.png\0Lone\0";
    const std::vector<FileFilter> filters = commdlg::ParseFilters(pairs);
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].name, "Text");
    EXPECT_EQ(filters[1].patterns, (std::vector<std::string> { "*.bmp", "*.png" }));
    EXPECT_TRUE(commdlg::ParseFilters(nullptr).empty());

    EXPECT_TRUE(commdlg::MatchesAny(filters[1].patterns, "SKY.PNG"));
    EXPECT_FALSE(commdlg::MatchesAny(filters[1].patterns, "sky.png.txt"));
    EXPECT_TRUE(commdlg::MatchesAny({}, "anything"));
}

TEST(FileChoice, NameListsAreOneNameOrQuotedNames)
{
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        { "  report 1.txt ", { "report 1.txt" } },
        { "\"a.txt\" \"b c.txt\"", { "a.txt", "b c.txt" } },
        { "\"a.txt\"", { "a.txt" } },
        { "\"a.txt\" \"unclosed", { "a.txt", "unclosed" } },
        { "   ", {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(commdlg::ParseNameList(c.text), c.names) << c.text;
    EXPECT_EQ(commdlg::FormatNameList({ "a.txt", "b.txt" }), "\"a.txt\" \"b.txt\"");
    EXPECT_EQ(commdlg::FormatNameList({ "a.txt" }), "a.txt");
}

TEST(FileChoice, TypedNamesMeanWhatTheySay)
{
    struct Case {
        const char* name;
        const char* path;
    };
    const Case cases[] = {
        { "notes.txt", "C:\\work\\docs\\notes.txt" },
        { "..\\notes.txt", "C:\\work\\notes.txt" },
        { "sub/./x.txt", "C:\\work\\docs\\sub\\x.txt" },
        { "D:\\other\\x.txt", "C:\\other\\x.txt" }, // every drive names the one root
        { "\\etc\\x", "C:\\etc\\x" },
        { "..\\..\\..\\..", "C:\\" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(commdlg::JoinPath("C:\\work\\docs", c.name), c.path) << c.name;

    EXPECT_EQ(commdlg::WithDefaultExtension("notes", "txt"), "notes.txt");
    EXPECT_EQ(commdlg::WithDefaultExtension("notes.md", "txt"), "notes.md");
    EXPECT_EQ(commdlg::WithDefaultExtension("dir.d\\notes", "txt"), "dir.d\\notes.txt");
    EXPECT_EQ(commdlg::WithDefaultExtension("notes", ""), "notes");
}

class StoredChoice : public testing::Test {
protected:
    OPENFILENAMEA Record(DWORD flags, DWORD size)
    {
        OPENFILENAMEA ofn {};
        ofn.lStructSize = sizeof ofn;
        ofn.Flags = flags;
        ofn.lpstrFile = m_file;
        ofn.nMaxFile = size;
        ofn.lpstrFileTitle = m_title;
        ofn.nMaxFileTitle = sizeof m_title;
        return ofn;
    }
    char m_file[64] = {};
    char m_title[16] = {};
};

TEST_F(StoredChoice, OneFileGivesItsPathOffsetsAndTitle)
{
    OPENFILENAMEA ofn = Record(0, sizeof m_file);
    ASSERT_EQ(commdlg::StoreSingleChoice(ofn, "C:\\docs\\notes.txt"), 0u);
    EXPECT_STREQ(m_file, "C:\\docs\\notes.txt");
    EXPECT_EQ(ofn.nFileOffset, 8);
    EXPECT_EQ(ofn.nFileExtension, 14);
    EXPECT_STREQ(m_title, "notes.txt");

    ASSERT_EQ(commdlg::StoreSingleChoice(ofn, "C:\\docs.d\\README"), 0u);
    EXPECT_EQ(ofn.nFileOffset, 10);
    EXPECT_EQ(ofn.nFileExtension, 0);
}

TEST_F(StoredChoice, SeveralFilesAreTheFolderAndTheNamesEachEnded)
{
    OPENFILENAMEA ofn = Record(OFN_EXPLORER | OFN_ALLOWMULTISELECT, sizeof m_file);
    ASSERT_EQ(commdlg::StoreMultipleChoice(ofn, "C:\\docs", { "a.txt", "b.txt" }), 0u);
    EXPECT_EQ(std::string(m_file, 21), std::string("C:\\docs\0a.txt\0b.txt\0\0", 21));
    EXPECT_EQ(ofn.nFileOffset, 8);

    OPENFILENAMEA old = Record(OFN_ALLOWMULTISELECT, sizeof m_file);
    ASSERT_EQ(commdlg::StoreMultipleChoice(old, "C:\\docs", { "a.txt", "b.txt" }), 0u);
    EXPECT_STREQ(m_file, "C:\\docs a.txt b.txt");
}

TEST_F(StoredChoice, TooSmallABufferSaysTheSizeNeededAndKeepsTheRest)
{
    // "C:\docs\0a.txt\0b.txt\0\0" needs 21 characters; 20 is one short.
    std::memset(m_file, 'x', sizeof m_file);
    OPENFILENAMEA ofn = Record(OFN_EXPLORER | OFN_ALLOWMULTISELECT, 20);
    EXPECT_EQ(
        commdlg::StoreMultipleChoice(ofn, "C:\\docs", { "a.txt", "b.txt" }), DWORD { FNERR_BUFFERTOOSMALL });
    WORD needed = 0;
    std::memcpy(&needed, m_file, sizeof needed);
    EXPECT_EQ(needed, 21);
    EXPECT_EQ(m_file[2], 'x');

    OPENFILENAMEA exact = Record(OFN_EXPLORER | OFN_ALLOWMULTISELECT, 21);
    EXPECT_EQ(commdlg::StoreMultipleChoice(exact, "C:\\docs", { "a.txt", "b.txt" }), 0u);

    OPENFILENAMEA single = Record(0, 5);
    EXPECT_EQ(commdlg::StoreSingleChoice(single, "C:\\a.txt"), DWORD { FNERR_BUFFERTOOSMALL });
    std::memcpy(&needed, m_file, sizeof needed);
    EXPECT_EQ(needed, 9);
}

} // namespace
