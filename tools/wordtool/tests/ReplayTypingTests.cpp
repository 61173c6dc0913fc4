// What replay types: double-byte characters of the system's code page, each byte a message of
// its own, and the Insert key, which switches the reference host between inserting and
// overwriting.
#include "RunTool.h"
#include "ToolLocale.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using tooltest::RunTool;

// Runs key and click scripts through wordtool and checks the text and undo names it prints. A test
// first calls MakeDocument to save d.wdc, then Replay for each script, which rewrites s.txt. No
// replay here asks for an output file, and each case expects the text as first made, so a replay
// must leave d.wdc as it was.
class ReplayTyping : public tooltest::ToolFolderTest {
protected:
    tooltest::ToolRun Replay(const std::string& script)
    {
        // The unnamed stream closes at the end of this statement, so the script is on disk before
        // the tool starts.
        std::ofstream(m_folder / "s.txt", std::ios::binary) << script;
        return RunTool("wordtool", { "replay", "d.wdc", "s.txt" }, m_folder);
    }
    void MakeDocument(const std::vector<std::string>& args)
    {
        std::vector<std::string> all { "new", "d.wdc" };
        all.insert(all.end(), args.begin(), args.end());
        const auto made = RunTool("wordtool", all, m_folder);
        ASSERT_EQ(made.status, 0) << made.err;
    }
};

// Shift-JIS: the text goes in and comes out in the code page's bytes (locale C).
#define EI "\x89\x70" // 英
// Some second bytes are plain ASCII values, 0x7B here, so a byte taken alone could pass for a
// character. Separate literals also end the hex escapes: in one literal, "\x7B" followed by "Cafe"
// would read on into the C.
#define NIHON "\x93\xFA\x96\x7B" // 日本
#define NIHONGO_TEXT NIHON "\x8C\xEA\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67" // 日本語のテキスト

TEST_F(ReplayTyping, DoubleByteCharactersGoInWholeAtTheStartBeforeLettersAndInACell)
{
    setenv("PRAVANE_ACP", "932", 1);
    tooltest::ToolLocale bytes("C");
    MakeDocument({ "--text", NIHONGO_TEXT, "--text", "Cafe ABC", "--table", "1x1", "--cell", "ab" });
    struct Case {
        const char* script;
        const char* out;
    };
    // One "Typing" line stands for a character, not a byte: the two characters of NIHON give two
    // lines from four bytes, and "undo 2" takes both back.
    const Case cases[] = {
        { "key Ctrl+Home\ntype " EI "\n", EI NIHONGO_TEXT "\nCafe ABC\n[table ab]\n--\nTyping\n" },
        { "key Ctrl+Home\nkey Down\ntype " NIHON "\n",
            NIHONGO_TEXT "\n" NIHON "Cafe ABC\n[table ab]\n--\nTyping\nTyping\n" },
        { "key Ctrl+Home\nkey Down\nkey End\ntype " EI "x\n",
            NIHONGO_TEXT "\nCafe ABC" EI "x\n[table ab]\n--\nTyping\nTyping\n" },
        { "click 4 45\nclick 4 45\ntype " EI "\nkey Right\ntype " NIHON "\n",
            NIHONGO_TEXT "\nCafe ABC\n[table " EI "a" NIHON "b]\n--\nTyping\nTyping\nTyping\n" },
        { "key Ctrl+Home\ntype " EI "\nundo\nkey Down\ntype " NIHON "\nundo 2\n",
            NIHONGO_TEXT "\nCafe ABC\n[table ab]\n--\nTyping\nundo Typing\nTyping\nTyping\n"
                         "undo Typing\nundo Typing\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto run = Replay(c.script);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
    }
    // The loop uses EXPECT, so a failed case still reaches this line and later tests don't inherit
    // code page 932.
    unsetenv("PRAVANE_ACP");
}

TEST_F(ReplayTyping, InsertSwitchesBetweenInsertingAndOverwriting)
{
    MakeDocument({ "--text", "Hello there" });
    struct Case {
        const char* script;
        const char* text;
    };
    // From "Hello there", overwriting with ab replaces H and e. One undo then takes back only the
    // b and returns the e, giving "aello there".
    const Case cases[] = {
        { "type ab\n", "abHello there" }, { "key Insert\ntype ab\n", "abllo there" },
        { "key Insert\ntype ab\nkey Insert\ntype c\n", "abcllo there" },
        { "key Insert\nkey End\ntype !\n", "Hello there!" }, // nothing after the caret to overwrite
        { "key Shift+Insert\ntype ab\n", "abHello there" },
        { "key Insert\ntype ab\nundo\n", "aello there" }, // the character overwritten comes back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto run = Replay("key Ctrl+Home\n" + std::string(c.script));
        ASSERT_EQ(run.status, 0) << run.err;
        // Only the first line, the paragraph's text, is compared; the undo names after it are left
        // out.
        EXPECT_EQ(run.out.substr(0, run.out.find('\n')), c.text);
    }
}

} // namespace
