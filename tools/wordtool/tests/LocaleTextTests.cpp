// wordtool's text at its edge: arguments and replayed scripts read and text printed in the
// locale's encoding, the documents holding the code page's bytes whatever the locale; characters
// the page lacks and arguments that are not text of the locale refused.
#include "RunTool.h"
#include "ToolLocale.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using tooltest::RunTool;
using tooltest::ToolLocale;

constexpr char kUtf8Locale[] = "C.UTF-8";

class LocaleText : public tooltest::ToolFolderTest {
protected:
    void SetUp() override
    {
        tooltest::ToolFolderTest::SetUp();
        if (!ToolLocale::Exists(kUtf8Locale))
            GTEST_SKIP() << "the system has no " << kUtf8Locale << " locale";
    }
};

TEST_F(LocaleText, AccentedTextTypedInEitherLocaleIsStoredFoundAndPrintedInTheLocale)
{
    const struct {
        const char* locale;
        const char* typed; // "Café crème" as a terminal of the locale sends it
        const char* lower; // "é" as it sends it
    } cases[] = {
        { kUtf8Locale, "Caf\xc3\xa9 cr\xc3\xa8me", "\xc3\xa9" },
        { "C", "Caf\xe9 cr\xe8me", "\xe9" }, // bytes pass as they are: the code page's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        {
            ToolLocale locale(c.locale);
            const auto made = RunTool("wordtool", { "new", "doc.wdc", "--text", c.typed }, m_folder);
            ASSERT_EQ(made.status, 0) << made.err;
            const auto found = RunTool("wordtool", { "find", "doc.wdc", c.lower }, m_folder);
            EXPECT_EQ(found.status, 0) << found.err;
            EXPECT_EQ(found.out, "4\n");
        }
        // The document holds the code page's bytes, printed in each locale's own encoding.
        for (const auto& shown : cases) {
            ToolLocale locale(shown.locale);
            const auto text = RunTool("wordtool", { "text", "doc.wdc" }, m_folder);
            EXPECT_EQ(text.out, std::string(shown.typed) + "\n") << "printed in " << shown.locale;
            const auto dump = RunTool("wordtool", { "dump", "doc.wdc" }, m_folder);
            EXPECT_NE(dump.out.find("text \"" + std::string(shown.typed) + "\""), std::string::npos)
                << "dumped in " << shown.locale << ": " << dump.out;
        }
    }
}

TEST_F(LocaleText, RefusesWhatTheCodePageCannotHoldOrTheLocaleCannotRead)
{
    ToolLocale locale(kUtf8Locale);
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        { { "new", "doc.wdc", "--text", "\xe6\x97\xa5\xe6\x9c\xac" },
            "U+65E5, a character the documents' code page (1252)" },
        { { "new", "doc.wdc", "--table", "1x1", "--cell", "\xe2\x82\xac\xf0\x9f\x98\x80" }, "U+1F600" },
        { { "new", "doc.wdc", "--text", "Caf\xe9" }, "not text in the locale's encoding (UTF-8): byte 4" },
        { { "find", "doc.wdc", "\xe6\x97\xa5" }, "U+65E5" },
    };
    for (const auto& c : cases) {
        const auto run = RunTool("wordtool", c.args, m_folder);
        EXPECT_EQ(run.status, 2) << c.args.back();
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder / "doc.wdc"));
}

// A character the locale's encoding lacks is printed as "?", and said: saved output would keep the
// "?" for the document's character.
TEST_F(LocaleText, CharactersTheLocaleCannotShowAreNamedWithStatus3)
{
    {
        ToolLocale locale(kUtf8Locale);
        ASSERT_EQ(
            RunTool("wordtool",
                { "new", "doc.wdc", "--text", "Caf\xc3\xa9 \xe2\x82\xac \xc5\x93\xe2\x82\xac" }, m_folder)
                .status,
            0);
        for (const char* command : { "text", "dump" }) {
            const auto shown = RunTool("wordtool", { command, "doc.wdc" }, m_folder);
            EXPECT_EQ(shown.status, 0) << command;
            EXPECT_EQ(shown.err, "") << command;
        }
    }
    const tooltest::MadeLocale latin1(m_root, "ISO-8859-1");
    if (!latin1.Made())
        GTEST_SKIP() << "localedef could not make a Latin-1 locale (is the locales package installed?)";
    ToolLocale locale(latin1.Name());
    const std::string message
        = "wordtool: 3 characters the locale's encoding (ISO-8859-1) cannot show, printed "
          "as \"?\": U+20AC U+0153\n";
    const auto text = RunTool("wordtool", { "text", "doc.wdc" }, m_folder);
    EXPECT_EQ(text.status, 3);
    EXPECT_EQ(text.out, "Caf\xe9 ? ??\n");
    EXPECT_EQ(text.err, message);
    const auto dump = RunTool("wordtool", { "dump", "doc.wdc" }, m_folder);
    EXPECT_EQ(dump.status, 3);
    EXPECT_NE(dump.out.find("text \"Caf\xe9 ? ??\""), std::string::npos) << dump.out;
    EXPECT_EQ(dump.err, message);
}

TEST_F(LocaleText, AReplayTypesTheScriptsTextAndPrintsTheFlowInTheLocale)
{
    ToolLocale locale(kUtf8Locale);
    ASSERT_EQ(RunTool("wordtool", { "new", "doc.wdc", "--text", "" }, m_folder).status, 0);
    std::ofstream(m_folder / "typed.txt", std::ios::binary) << "type \xc3\x84pfel \xe2\x82\xac\n";
    const auto typed
        = RunTool("wordtool", { "replay", "doc.wdc", "typed.txt", "--out", "typed.wdc" }, m_folder);
    ASSERT_EQ(typed.status, 0) << typed.err;
    EXPECT_EQ(typed.out.substr(0, typed.out.find("--")), "\xc3\x84pfel \xe2\x82\xac\n");
    {
        ToolLocale bytes("C"); // the document holds one byte of the code page a character
        EXPECT_EQ(RunTool("wordtool", { "text", "typed.wdc" }, m_folder).out, "\xc4pfel \x80\n");
    }
    std::ofstream(m_folder / "far.txt", std::ios::binary) << "key End\ntype \xe6\x97\xa5\n";
    const auto far = RunTool("wordtool", { "replay", "doc.wdc", "far.txt" }, m_folder);
    EXPECT_EQ(far.status, 1);
    EXPECT_NE(far.err.find("far.txt: line 2: \"\xe6\x97\xa5\" holds U+65E5"), std::string::npos) << far.err;
}

} // namespace
