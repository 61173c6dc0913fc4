// The tools' text in the code page PRAVANE_ACP names, Mac Roman (10000) among them: text given on
// the command line or typed by a replayed script is stored as that page's bytes, and printed back
// in the locale's encoding, as the platform converts the page.
#include "RunTool.h"
#include "ToolLocale.h"

#include <fstream>
#include <string>

namespace {

using tooltest::RunTool;
using tooltest::ToolLocale;
using tooltest::ToolVariable;

constexpr char kUtf8Locale[] = "C.UTF-8";
constexpr char kDejaUtf8[] = "d\xc3\xa9j\xc3\xa0";
constexpr char kDejaMac[] = "d\x8ej\x88";
// The Mac bytes of "déjà" read as 1252's: "dŽjˆ" in UTF-8.
constexpr char kDejaMacAs1252[] = "d\xc5\xbdj\xcb\x86";

class CodePageText : public tooltest::ToolFolderTest {
protected:
    void SetUp() override
    {
        tooltest::ToolFolderTest::SetUp();
        if (!ToolLocale::Exists(kUtf8Locale))
            GTEST_SKIP() << "the system has no " << kUtf8Locale << " locale";
    }
};

TEST_F(CodePageText, UnderTheMacPageTextIsStoredAsItsMacBytesAndPrintedBack)
{
    {
        const ToolVariable mac("PRAVANE_ACP", "10000");
        const ToolLocale utf8(kUtf8Locale);
        ASSERT_EQ(RunTool("wordtool", { "new", "given.wdc", "--text", kDejaUtf8 }, m_folder).status, 0);
        ASSERT_EQ(RunTool("wordtool", { "new", "empty.wdc", "--text", "" }, m_folder).status, 0);
        std::ofstream(m_folder / "type.txt", std::ios::binary) << "type " << kDejaUtf8 << "\n";
        const auto typed
            = RunTool("wordtool", { "replay", "empty.wdc", "type.txt", "--out", "typed.wdc" }, m_folder);
        ASSERT_EQ(typed.status, 0) << typed.err;
        std::ofstream(m_folder / "t.csv", std::ios::binary) << "," << kDejaUtf8 << "\nJan,1\n";
        ASSERT_EQ(RunTool("charttool", { "create", "--data", "t.csv", "c.chart" }, m_folder).status, 0);

        for (const char* document : { "given.wdc", "typed.wdc" }) {
            SCOPED_TRACE(document);
            const auto text = RunTool("wordtool", { "text", document }, m_folder);
            EXPECT_EQ(text.status, 0) << text.err;
            EXPECT_EQ(text.out, std::string(kDejaUtf8) + "\n");
            const ToolLocale bytes("C"); // bytes pass as the document holds them
            EXPECT_EQ(RunTool("wordtool", { "text", document }, m_folder).out, std::string(kDejaMac) + "\n");
        }
        const auto dump = RunTool("charttool", { "dump", "c.chart" }, m_folder);
        EXPECT_EQ(dump.status, 0) << dump.err;
        EXPECT_NE(dump.out.find("series 1 \"" + std::string(kDejaUtf8) + "\""), std::string::npos)
            << dump.out;
    }
    // Read under 1252, the chart's label shows the Mac bytes it holds.
    const ToolLocale utf8(kUtf8Locale);
    const auto dump = RunTool("charttool", { "dump", "c.chart" }, m_folder);
    EXPECT_NE(dump.out.find("series 1 \"" + std::string(kDejaMacAs1252) + "\""), std::string::npos)
        << dump.out;
}

} // namespace
