// "wordtool spell": the words a spelling check stops at, through the command line.
#include "RunTool.h"

#include <fstream>
#include <string>

namespace {

using tooltest::RunTool;

// Runs "wordtool spell" on saved documents and on files to import, and compares the words printed,
// one to a line, with the exit status. Misspelt words are a result and not a failure, so status 0
// covers both a list and an empty output. Status 3 goes with an incomplete import, 1 with a file
// that can't be used and 2 with wrong arguments.
class WordtoolSpellTest : public tooltest::ToolFolderTest { };

// "Teh" and "teh" are both listed, in text order. "don't" and "well-known" pass as words, and the
// empty paragraph adds no line.
TEST_F(WordtoolSpellTest, ListsTheWordsTheCheckStopsAtInOrder)
{
    ASSERT_EQ(RunTool("wordtool",
                  { "new", "doc.wdc", "--text", "Teh cat and teh dog, don't", "--text", "well-known zorblat",
                      "--text", "", "--text", "saw a dgo" },
                  m_folder)
                  .status,
        0);
    const auto spell = RunTool("wordtool", { "spell", "doc.wdc" }, m_folder);
    ASSERT_EQ(spell.status, 0) << spell.err;
    EXPECT_EQ(spell.out, "Teh\nteh\nzorblat\ndgo\n");

    ASSERT_EQ(RunTool("wordtool", { "new", "good.wdc", "--text", "All is well." }, m_folder).status, 0);
    const auto good = RunTool("wordtool", { "spell", "good.wdc" }, m_folder);
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_EQ(good.out, "");
}

// Files the engine imports are checked as text and find read them; an import that was not
// whole is said after the words.
TEST_F(WordtoolSpellTest, ChecksTheFilesTheEngineImports)
{
    // The picture in p.rtf has only two bytes of data. Its words are still printed, and the status
    // alone tells it from a whole import.
    const struct {
        const char* name;
        const char* bytes;
        const char* words;
        int status;
    } cases[] = {
        { "t.txt", "Teh cat\r\nsaw a dgo\r\n", "Teh\ndgo\n", 0 },
        { "r.rtf", "{\\rtf1 Teh \\b cat\\b0\\par saw a dgo}", "Teh\ndgo\n", 0 },
        { "p.rtf", "{\\rtf1 Teh cat{\\pict\\pngblip 8950}}", "Teh\n", 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(m_folder / c.name, std::ios::binary) << c.bytes;
        const auto spell = RunTool("wordtool", { "spell", c.name }, m_folder);
        EXPECT_EQ(spell.status, c.status) << spell.err;
        EXPECT_EQ(spell.out, c.words);
    }
    // The length 12 is given because the text holds zero bytes; without it the string would end
    // after the fifth byte. The size field, 4, covers just the "ABCD" type, so no blocks follow.
    const std::string blocks("RIFF\x04\0\0\0ABCD", 12); // a block file, but no document
    std::ofstream(m_folder / "blocks.riff", std::ios::binary) << blocks;
    const auto refused = RunTool("wordtool", { "spell", "blocks.riff" }, m_folder);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("not a document holding a flow"), std::string::npos) << refused.err;
}

TEST_F(WordtoolSpellTest, TellsWhyItCannotCheck)
{
    const auto missing = RunTool("wordtool", { "spell", "none.wdc" }, m_folder);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("none.wdc"), std::string::npos) << missing.err;
    // The command takes exactly one file: none or two is a usage error, answered with 2 even
    // though a and b don't exist.
    EXPECT_EQ(RunTool("wordtool", { "spell" }, m_folder).status, 2);
    EXPECT_EQ(RunTool("wordtool", { "spell", "a", "b" }, m_folder).status, 2);
}

} // namespace
