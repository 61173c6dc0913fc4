// What wordtool replay saves after edits that lay tables out again: the same bytes as that
// document opened and saved once more with no edit, every table's stored size the one laid out.
#include "RunTool.h"
#include "StoredBlocks.h"
#include "TableDocument.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using testkit::ReadWhole;
using tooltest::RunTool;

// Into a cell one and two tables deep in the nested tables' document, and into the second
// column of the table two deep, where "Mid seven eight" is wrapped after "seven".
const std::string kDeep = "click 6 6\nclick 6 6\nclick 6 6\nclick 6 6\n";
const std::string kMid = "click 110 6\nclick 110 6\nclick 110 6\n";

class ReplaySave : public tooltest::ToolFolderTest {
protected:
    // Replays `script` over d.wdc into o1.wdc, then nothing over o1.wdc into o2.wdc.
    void SaveTwice(const std::string& script)
    {
        std::ofstream(m_folder / "s.txt", std::ios::binary) << script;
        std::ofstream(m_folder / "none.txt", std::ios::binary) << "# nothing\n";
        const auto edited = RunTool("wordtool", { "replay", "d.wdc", "s.txt", "--out", "o1.wdc" }, m_folder);
        ASSERT_EQ(edited.status, 0) << edited.err;
        const auto again
            = RunTool("wordtool", { "replay", "o1.wdc", "none.txt", "--out", "o2.wdc" }, m_folder);
        ASSERT_EQ(again.status, 0) << again.err;
    }
    // The two documents hold the same bytes; the tables' stored sizes tell where they differ.
    void ExpectSavedAlike(const std::string& one, const std::string& other)
    {
        EXPECT_TRUE(ReadWhole(m_folder / one) == ReadWhole(m_folder / other))
            << one << " holds tables of " << testing::PrintToString(TableSizes(one)) << ", " << other
            << " of " << testing::PrintToString(TableSizes(other));
    }
    // Every table's stored width and height, in the order riffdump lists their blocks.
    std::vector<std::string> TableSizes(const std::string& document)
    {
        std::vector<std::string> sizes;
        for (const tooltest::StoredBlock& block : tooltest::StoredBlocks(m_folder, document)) {
            if (block.id != "Size" || block.data.size() != 8)
                continue;
            int32_t values[2];
            std::memcpy(values, block.data.data(), sizeof values); // little-endian, as stored
            sizes.push_back(std::to_string(values[0]) + "x" + std::to_string(values[1]));
        }
        return sizes;
    }
};

// A table copied and pasted (after the text, into a cell, taken back and done again) was saved
// with the size of its frame alone, its cells never laid out: 10 x 0, then 18 x 36 once opened
// again. It is laid out as it goes in, as large as the table it was copied from.
TEST_F(ReplaySave, APastedTableIsSavedAsLaidOut)
{
    const auto made = tooltest::MakeTableDocument(m_folder);
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string copied = "click 4 27\ncopy\n";
    struct Case {
        std::string script;
        size_t tables;
        bool asLarge; // the pasted tables stand beside the one they were copied from
    };
    const Case cases[] = {
        { copied + "key Ctrl+End\npaste\n", 2, true },
        { copied + "key Ctrl+End\npaste\nundo\nredo\n", 2, true },
        { copied + "key Ctrl+End\npaste\npaste\nkey Enter\npaste\n", 4, true },
        { copied + "click 4 27\nclick 4 27\npaste\n", 2, false }, // into cell a
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        SaveTwice(c.script);
        ExpectSavedAlike("o1.wdc", "o2.wdc");
        const std::vector<std::string> sizes = TableSizes("o1.wdc");
        ASSERT_EQ(sizes.size(), c.tables);
        EXPECT_NE(sizes.front(), "0x0");
        if (c.asLarge) {
            EXPECT_EQ(sizes, std::vector<std::string>(c.tables, sizes.front()));
        }
    }
}

// Enter and Backspace in cells of nested tables: each table holding the cell is laid out again
// for the cell's new height, also after the host was told of an earlier one, and for the
// unwrapped width its columns are solved from when Enter splits a wrapped paragraph. Enter then
// Backspace saves the document unedited.
TEST_F(ReplaySave, EnterAndBackspaceInNestedTablesSaveTheSizesLaidOut)
{
    ASSERT_EQ(tooltest::MakeNestedTableDocument(m_folder).status, 0);
    SaveTwice("# nothing\n");
    std::filesystem::copy_file(m_folder / "o1.wdc", m_folder / "unedited.wdc");
    const std::vector<std::string> laidOut = TableSizes("o1.wdc");
    ASSERT_EQ(laidOut.size(), 3u);
    enum class Saved { Unedited, SizesUnedited, OtherSizes };
    struct Case {
        std::string script;
        Saved saved;
    };
    const Case cases[] = {
        { kDeep + "key End\nkey Enter\n", Saved::OtherSizes },
        { kDeep + "key End\nkey Enter\nkey Backspace\n", Saved::Unedited },
        { kDeep + "key End\nkey Enter 3\nkey Backspace 3\n", Saved::Unedited },
        { kDeep + "key Enter\nundo\nredo\n", Saved::OtherSizes },
        { kMid + "key End\nkey Enter\n", Saved::OtherSizes },
        // The paragraphs joined again keep two text runs.
        { kMid + "key End\nkey Enter\nkey Backspace\n", Saved::SizesUnedited },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        SaveTwice(c.script);
        ExpectSavedAlike("o1.wdc", "o2.wdc");
        if (c.saved == Saved::Unedited) {
            ExpectSavedAlike("o1.wdc", "unedited.wdc");
        } else if (c.saved == Saved::SizesUnedited) {
            EXPECT_EQ(TableSizes("o1.wdc"), laidOut);
        } else {
            EXPECT_NE(TableSizes("o1.wdc"), laidOut);
        }
    }
}

} // namespace
