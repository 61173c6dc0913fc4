// "wordtool spell": the words a spelling check stops at, through the command line.
#include "RunTool.h"

namespace {

using tooltest::RunTool;

class WordtoolSpellTest : public tooltest::ToolFolderTest { };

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

TEST_F(WordtoolSpellTest, TellsWhyItCannotCheck)
{
    const auto missing = RunTool("wordtool", { "spell", "none.wdc" }, m_folder);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("none.wdc"), std::string::npos) << missing.err;
    EXPECT_EQ(RunTool("wordtool", { "spell" }, m_folder).status, 2);
    EXPECT_EQ(RunTool("wordtool", { "spell", "a", "b" }, m_folder).status, 2);
}

} // namespace
