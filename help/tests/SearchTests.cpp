// Word search over the index and word list of a help folder: the words of a text, Find as the
// intersection of the words' topics, and the files it reads.
#include "HelpSearch.h"

#include "HelpTestSupport.h"

#include <string>

namespace {

using namespace help;
using helptest::FileBytes;

std::vector<std::string> Words(std::string_view text)
{
    std::vector<std::string> words;
    for (const CString& w : SplitSearchWords(text))
        words.emplace_back(w, w.GetLength());
    return words;
}

TEST(SplitSearchWords, TheWordsTheWordListIsBuiltFrom)
{
    using W = std::vector<std::string>;
    struct Case {
        const char* text;
        W words;
    };
    const Case kCases[] = {
        { "  Colour \t\t LIBRARY\tx ", { "colour", "library", "x" } },
        { "Don't E-Mail,", { "don't", "e-mail" } }, // joined by an apostrophe or a hyphen
        { "don\x92t", { "don't" } }, // the typographic apostrophe of the ANSI page
        { "'quoted' -dash- x--y", { "quoted", "dash", "x", "y" } }, // joiners only inside a word
        { "a,b\nc 3.5", { "a", "b", "c", "3", "5" } },
        { "caf\xc9 \xabna\xefve\xbb", { "caf\xe9", "na\xefve" } }, // letters of the page, not its quotes
        { "& x", { "&", "x" } }, // a part without words is searched as it is: nothing holds it
        { " \t ", {} },
    };
    for (const auto& t : kCases) {
        SCOPED_TRACE(t.text);
        EXPECT_EQ(Words(t.text), t.words);
    }
}

class SearchTest : public helptest::ScratchFolderTest {
protected:
    // Index entries 0..3; "colour" in 0, 1, 3 (and a number beyond the index), "library" in
    // 1, 3, "dialog" in 2; the second "colour" entry and the capitalised word are never used.
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        helptest::WriteBytes(Path("Help.idx"),
            FileBytes()
                .Int(4)
                .Str("Colours")
                .Str("dialog/chooscol.htm")
                .Str("Libraries")
                .Str("dialog/colorlib.htm")
                .Str("Dialogs")
                .Str("content.htm")
                .Str("Colours")
                .Str("dialog/colorlib.htm")
                .Get());
        helptest::WriteBytes(Path("Help.wls"),
            FileBytes()
                .Int(5)
                .Str("colour")
                .Int(4)
                .Int(0)
                .Int(1)
                .Int(3)
                .Int(1000)
                .Str("library")
                .Int(2)
                .Int(3)
                .Int(1)
                .Str("dialog")
                .Int(1)
                .Int(2)
                .Str("colour")
                .Int(1)
                .Int(2)
                .Str("Upper")
                .Int(1)
                .Int(0)
                .Get());
        m_search.Load(Folder().c_str());
    }

    HelpSearch m_search;
};

TEST_F(SearchTest, FindIsTheIntersectionOfTheWordsTopics)
{
    ASSERT_EQ(m_search.Index().size(), 4u);
    struct Case {
        const char* text;
        std::vector<UINT> found;
    };
    const Case kCases[] = {
        { "colour", { 0, 1, 3 } },
        { "Colour  \t LIBRARY", { 1, 3 } },
        { "library colour", { 1, 3 } },
        { "colour dialog", {} },
        { "colour missing", {} }, // a word not in the list empties the result
        { "upper", {} }, // capitals in the word list are never found
        { "", { 0, 1, 2, 3 } }, // no words: every entry
        { " \t", { 0, 1, 2, 3 } },
    };
    for (const auto& t : kCases) {
        SCOPED_TRACE(t.text);
        EXPECT_EQ(m_search.Find(t.text), t.found);
    }
}

TEST_F(SearchTest, MissingFiles)
{
    const auto wordList = helptest::ReadBytes(Path("Help.wls"));
    std::filesystem::remove(Path("Help.wls"));
    HelpSearch noWords;
    noWords.Load(Folder().c_str());
    EXPECT_TRUE(noWords.Find("colour").empty());
    EXPECT_EQ(noWords.Find("").size(), 4u);

    // Without the index the word list is not read at all.
    std::filesystem::remove(Path("Help.idx"));
    helptest::WriteBytes(Path("Help.wls"), wordList);
    HelpSearch nothing;
    nothing.Load(Folder().c_str());
    EXPECT_TRUE(nothing.Index().empty());
    EXPECT_EQ(nothing.WordCount(), 0u);
    EXPECT_TRUE(nothing.Find("").empty());
}

} // namespace
