// colorlib through its command line: a library written and shown, refusals, and damaged files
// named without being touched.
#include "RunTool.h"

#include <testkit/SweptValues.h>

#include <zqcolor/ColorLibraryFile.h>

namespace {

using tooltest::RunTool;

class ColorlibTest : public tooltest::ToolFolderTest {
protected:
    std::string Read(const char* name) const { return testkit::ReadWhole(m_folder / name); }
};

TEST_F(ColorlibTest, WritesAndShowsALibrary)
{
    auto run = RunTool("colorlib", { "write", "Mix", "#FF0000", "#00ff00", "none" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Read("Mix"), "ZQCL 0003 000000FF 0000FF00 FFFFFFFF");
    run = RunTool("colorlib", { "show", "Mix" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "0 000000FF 255 0 0\n1 0000FF00 0 255 0\n2 FFFFFFFF none\n");
}

// The reading rule reads the last six characters as upper-case hex digits and passes over the
// first two; the file's own text is shown beside what it reads, and every entry it does not read
// as written is named as the rule reads it.
TEST_F(ColorlibTest, NamesEntriesTheRuleDoesNotReadAsWritten)
{
    std::ofstream(m_folder / "Odd", std::ios::binary)
        << "ZQCL 0005 000000ff 00ab00cd xx0000FF 12345678 FFFFFFFF";
    const auto run = RunTool("colorlib", { "show", "Odd" }, m_folder);
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(run.out,
        "0 000000ff 0 0 0\n1 00ab00cd 0 0 0\n2 xx0000FF 255 0 0\n3 12345678 120 86 52\n4 FFFFFFFF none\n");
    const std::string kNotHex
        = "its last six characters, read as hex digits, hold some other than 0-9 and A-F, each read as 0\n";
    const std::string kHighByte = "\") are not read: a colour has no high byte\n";
    EXPECT_EQ(run.err,
        "colorlib: Odd: entry 0 \"000000ff\": " + kNotHex + "colorlib: Odd: entry 1 \"00ab00cd\": " + kNotHex
            + "colorlib: Odd: entry 2 \"xx0000FF\": its first two characters (\"xx" + kHighByte
            + "colorlib: Odd: entry 3 \"12345678\": its first two characters (\"12" + kHighByte);
}

// An entry's bytes that are not printable ASCII, and the backslash, are shown as \xNN: printed
// raw, a NUL cut the line short and an escape sequence reached the terminal.
TEST_F(ColorlibTest, ShowsAnEntrysUnprintableBytesEscaped)
{
    std::ofstream(m_folder / "Raw", std::ios::binary)
        << std::string_view("ZQCL 0002 00\0FF\\FF \x1B[31m000", 27);
    const auto run = RunTool("colorlib", { "show", "Raw" }, m_folder);
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(run.out, "0 00\\x00FF\\x5CFF 255 240 15\n1 \\x1B[31m000 0 0 49\n");
    EXPECT_NE(
        run.err.find("entry 1 \"\\x1B[31m000\": its first two characters (\"\\x1B[\")"), std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find_first_of(std::string("\x1B\0", 2)), std::string::npos) << run.err;
}

TEST_F(ColorlibTest, RefusesBadInputAndNamesDamage)
{
    std::ofstream(m_folder / "Broken", std::ios::binary) << "ZQCL 0003 000000FF\n";
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        { { "show", "Broken" }, 1, "is not a colour library" },
        { { "show", "Missing" }, 1, "cannot read Missing" },
        { { "write", "Broken", "red" }, 2, "not a colour: \"red\"" },
        { { "frob", "x" }, 2, "unknown command" },
    };
    for (const Case& c : cases) {
        const auto run = RunTool("colorlib", c.args, m_folder);
        EXPECT_EQ(run.status, c.status) << c.args[0];
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    EXPECT_EQ(Read("Broken"), "ZQCL 0003 000000FF\n");
    const auto help = RunTool("colorlib", { "--help" }, m_folder);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: colorlib", 0), 0u);
}

// The library's one checked field, its count of four digits, set to each swept value (the largest
// the field holds for 0x7FFFFFFF): each copy is refused, or reads and saves again as it is stored.
// Of colorlib's commands show reads a library; it refuses each such copy.
TEST_F(ColorlibTest, EveryCountIsRefusedOrReadsAsStored)
{
    const std::string whole = "ZQCL 0003 000000FF 0000FF00 FFFFFFFF";
    const auto read = [](const std::string& text) {
        return zqcolor::ParseColorLibrary({ reinterpret_cast<const std::byte*>(text.data()), text.size() });
    };
    ASSERT_TRUE(read(whole));
    size_t cases = 0;
    for (const uint32_t value : testkit::SweptValues(3)) {
        const std::string digits = std::to_string(std::min<uint32_t>(value, 9999));
        std::string copy = whole;
        copy.replace(5, 4, std::string(4 - digits.size(), '0') + digits);
        SCOPED_TRACE(copy);
        ++cases;
        if (const auto colors = read(copy)) {
            EXPECT_EQ(zqcolor::FormatColorLibrary(*colors), copy);
            continue;
        }
        std::ofstream(m_folder / "Counted", std::ios::binary | std::ios::trunc) << copy;
        const auto run = RunTool("colorlib", { "show", "Counted" }, m_folder);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(cases, 6u);

    // write reads no library
    EXPECT_EQ(tooltest::CommandsOfHelp("colorlib", m_folder), (std::set<std::string> { "show", "write" }));
}

} // namespace
