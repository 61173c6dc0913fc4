// charttool through its command line: charts made from tables and shown back, and refusals.
#include "RunTool.h"
#include "ToolLocale.h"

#include <testkit/FileBytes.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tooltest::RunTool;

class CharttoolTest : public tooltest::ToolFolderTest { };

TEST_F(CharttoolTest, CreatesTheDefaultChartAndDumpsIt)
{
    auto run = RunTool("charttool", { "create", "chart.riff" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Wrote chart.riff: a bar chart of 4 series over 4 categories\n");
    run = RunTool("charttool", { "dump", "chart.riff" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* line :
        { "type 0 bar\n", "subtype 1102\n", "background #FFFFFF library \"Default\" index 124\n",
            "series 4 \"Z4\"\n  colour #FFFF00", "category 4 \"D\": 10 8.4 10.2 17.3\n", "y2bx 0 y2fx 0\n" })
        EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
}

// An empty cell, and a cell a short line leaves out, is a missing value as "NA" is.
TEST_F(CharttoolTest, CreatesAChartFromATable)
{
    std::ofstream(m_folder / "table.csv") << ",North,\"South, East\"\r\nQ1,1.5,2\nQ2,,-3e2\n\nQ3,4\n";
    auto run = RunTool("charttool",
        { "create", "--type", "line", "--subtype", "2", "--data", "table.csv", "out.riff" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    run = RunTool("charttool", { "dump", "out.riff" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* line :
        { "type 1 line\n", "subtype 2\n", "categories 3\nseries 2\n", "series 2 \"South, East\"\n",
            "category 1 \"Q1\": 1.5 2\n", "category 2 \"Q2\": NA -300\n", "category 3 \"Q3\": 4 NA\n" })
        EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;

    run = RunTool("charttool", { "create", "--settings-only", "--data", "table.csv", "bare.riff" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Wrote bare.riff: a bar chart of 0 series over 0 categories\n");
}

// A table is UTF-8 when it reads as UTF-8, in any locale (as wordtool reads text), else text of
// the user's locale; the document holds its labels in the code page, and draws them alike.
TEST_F(CharttoolTest, TableLabelsCrossTheLocaleAndTheCodePage)
{
    if (!tooltest::ToolLocale::Exists("C.UTF-8"))
        GTEST_SKIP() << "the system has no C.UTF-8 locale";
    const std::string table = ",Fr\xc3\xbch,\xe2\x82\xac\nJ\xc3\xa4nner,1,2\n";
    std::ofstream(m_folder / "table.csv") << table;
    std::ofstream(m_folder / "marked.csv") << "\xef\xbb\xbf" << table;
    // A table saved in the code page, whose bytes are no UTF-8, is read as it is.
    std::ofstream(m_folder / "page.csv") << ",Fr\xfch\nB,1\n";
    // A label the code page cannot hold.
    std::ofstream(m_folder / "bad.csv") << ",A\nB\xc4\x80,1\n";
    std::vector<std::string> pictures;
    for (const char* name : { "C.UTF-8", "C" }) {
        SCOPED_TRACE(name);
        const tooltest::ToolLocale locale(name);
        for (const char* csv : { "table.csv", "marked.csv" }) {
            SCOPED_TRACE(csv);
            auto run = RunTool("charttool", { "create", "--data", csv, "chart.riff" }, m_folder);
            ASSERT_EQ(run.status, 0) << run.err;
            const std::string bytes = testkit::ReadWhole(m_folder / "chart.riff");
            for (const char* label : { "Fr\xfch", "J\xe4nner", "\x80" })
                EXPECT_NE(bytes.find(std::string(label) + '\0'), std::string::npos) << label;
            run = RunTool(
                "charttool", { "render", "--data", csv, "--size", "320x240", "chart.png" }, m_folder);
            ASSERT_EQ(run.status, 0) << run.err;
            pictures.push_back(testkit::ReadWhole(m_folder / "chart.png"));
        }
        auto run = RunTool("charttool", { "create", "--data", "page.csv", "page.riff" }, m_folder);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(testkit::ReadWhole(m_folder / "page.riff").find(std::string("Fr\xfch") + '\0'),
            std::string::npos);
        run = RunTool("charttool", { "create", "--data", "bad.csv", "bad.riff" }, m_folder);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("bad.csv: line 2: \"B\xc4\x80\" holds U+0100"), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(m_folder / "bad.riff"));
    }
    for (const std::string& picture : pictures)
        EXPECT_EQ(picture, pictures.front());

    // dump prints the names in UTF-8 in the C locale too, which names no encoding of its own.
    ASSERT_EQ(RunTool("charttool", { "create", "--data", "table.csv", "chart.riff" }, m_folder).status, 0);
    for (const char* name : { "C.UTF-8", "C" }) {
        SCOPED_TRACE(name);
        const tooltest::ToolLocale locale(name);
        const auto run = RunTool("charttool", { "dump", "chart.riff" }, m_folder);
        ASSERT_EQ(run.status, 0) << run.err;
        for (const char* line : { "series 1 \"Fr\xc3\xbch\"\n", "series 2 \"\xe2\x82\xac\"\n",
                 "category 1 \"J\xc3\xa4nner\": 1 2\n" })
            EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
    }
}

// A name longer than the 25 characters its stored slot holds is cut there and named by its line
// and cell (status 3); the chart is still written and drawn.
TEST_F(CharttoolTest, LabelsCutToTheirSlotAreNamed)
{
    const std::string name = "A name that is longer than twenty-five chars";
    std::ofstream(m_folder / "long.csv")
        << ",Short,\"" << name << "\"\n\nQ1,1,2\n\"Quarter, the second of four\",3,4\n";
    const std::string says = "charttool: long.csv: line 1, cell 3: the series name \"" + name
        + "\" is cut to its first 25 characters, \"A name that is longer tha\"\n"
          "charttool: long.csv: line 4, cell 1: the category label \"Quarter, the second of four\" is cut "
          "to its first 25 characters, \"Quarter, the second of fo\"\n";
    auto run = RunTool("charttool", { "create", "--data", "long.csv", "chart.riff" }, m_folder);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "Wrote chart.riff: a bar chart of 2 series over 2 categories\n");
    EXPECT_EQ(run.err, says);
    run = RunTool("charttool", { "dump", "chart.riff" }, m_folder);
    EXPECT_NE(run.out.find("series 2 \"A name that is longer tha\"\n"), std::string::npos) << run.out;
    run = RunTool(
        "charttool", { "render", "--data", "long.csv", "--size", "320x240", "chart.png" }, m_folder);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, says);
    EXPECT_EQ(tooltest::PngSize(m_folder / "chart.png"), std::make_pair(320, 240));
}

TEST_F(CharttoolTest, RefusesBadInputAndNamesIt)
{
    std::ofstream(m_folder / "words.csv") << ",A\nQ1,lots\n";
    std::ofstream(m_folder / "wide.csv") << ",A\nQ1,1,2\n";
    std::ofstream(m_folder / "huge.csv") << ",A\nQ1,1e309\n";
    std::ofstream(m_folder / "tiny.csv") << ",A,B\nQ1,1,1e-308\n";
    std::ofstream(m_folder / "nan.csv") << ",A\nQ1,nan\n";
    std::ofstream(m_folder / "escape.csv") << ",A\nQ1,\x1B[2J\xFF\xC2\x9B\\x\xC3\xA9\n";
    std::ofstream(m_folder / "heads.csv") << ",A,B\n";
    std::ofstream(m_folder / "plain.txt") << "not blocks";
    std::ofstream(m_folder / "semicolons.csv") << ";A;B\nQ1;1;2\n";
    std::ofstream(m_folder / "tabs.csv") << "\tA\nQ1\t1\n";
    std::ofstream(m_folder / "utf16.csv", std::ios::binary)
        << std::string("\xFF\xFE,\0A\0\n\0Q\0,\0\x31\0\n\0", 16);
    std::ofstream(m_folder / "utf16be.csv", std::ios::binary)
        << std::string("\0,\0A\0\n\0Q\0,\0\x31\0\n", 14);
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        { { "create", "--type", "radar", "x.riff" }, 2, "unknown chart type \"radar\"" },
        { { "create", "--subtype", "7", "x.riff" }, 1, "subtype 7 is not one of a bar chart" },
        { { "create", "--data", "words.csv", "x.riff" }, 1, "line 2, cell 2: \"lots\" is not a number" },
        { { "create", "--data", "wide.csv", "x.riff" }, 1, "line 2 has more cells than the first line" },
        { { "create", "--data", "huge.csv", "x.riff" }, 1, "line 2, cell 2: \"1e309\" is out of range" },
        { { "create", "--data", "tiny.csv", "x.riff" }, 1, "line 2, cell 3: \"1e-308\" is out of range" },
        { { "create", "--data", "nan.csv", "x.riff" }, 1, "line 2, cell 2: \"nan\" is not a number" },
        // Controls, bytes that are not UTF-8 and the backslash are shown escaped; text as it is.
        { { "create", "--data", "escape.csv", "x.riff" }, 1,
            "line 2, cell 2: \"\\x1B[2J\\xFF\\xC2\\x9B\\x5Cx\xC3\xA9\" is not a number" },
        { { "create", "--data", "heads.csv", "x.riff" }, 1, "heads.csv: the table has no categories" },
        // Another separator or encoding is named.
        { { "create", "--data", "semicolons.csv", "x.riff" }, 1,
            "semicolons.csv: the first line must name at least one series after its first cell: its cells "
            "are "
            "separated by \";\", where a chart's table separates them by commas" },
        { { "create", "--data", "tabs.csv", "x.riff" }, 1, "its cells are separated by tabs" },
        { { "create", "--data", "utf16.csv", "x.riff" }, 1,
            "utf16.csv: the table is UTF-16 text (it starts with a UTF-16 byte-order mark)" },
        { { "create", "--data", "utf16be.csv", "x.riff" }, 1,
            "utf16be.csv: the table holds zero bytes, as UTF-16 text does" },
        { { "create", "--data", "missing.csv", "x.riff" }, 1, "cannot read missing.csv" },
        { { "create", "--frob", "x.riff" }, 2, "unknown option --frob" },
        { { "create" }, 2, "create takes one output file" },
        { { "dump", "plain.txt" }, 1, "cannot read a chart from plain.txt" },
        { { "dump", "missing.riff" }, 1, "cannot read a chart from missing.riff" },
        { { "draw", "x" }, 2, "unknown command" },
        { { "create", "--cut", "3", "x.riff" }, 1, "--cut is for pie charts" },
        { { "create", "--type", "pie", "--cut", "1", "x.riff" }, 2, "--cut takes 2 to 255, not \"1\"" },
    };
    for (const Case& c : cases) {
        const auto run = RunTool("charttool", c.args, m_folder);
        EXPECT_EQ(run.status, c.status) << c.args[0] << " " << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder / "x.riff"));
    const auto help = RunTool("charttool", { "--help" }, m_folder);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: charttool", 0), 0u);
    RunTool("charttool", { "create", "chart.riff" }, m_folder);
    EXPECT_EQ(RunTool("charttool", { "dump", "chart.riff" }, m_folder, "/dev/full").status, 1);
}

} // namespace

namespace {

// The lines an independent reader of the document's pie records prints.
std::vector<std::string> DecodedPieRecords(const std::filesystem::path& folder, const char* document)
{
    const std::string script = std::string(CHARTTOOL_GOLDEN_DIR) + "/../pie_records.py";
    const auto run = tooltest::RunProgram("/usr/bin/python3", { "python3", script, document }, folder);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(CharttoolTest, StoredPiesReadTheSameToAnIndependentReader)
{
    // Pie-Pie with its first sector cut out, and Complex.
    for (const char* subtype : { "1", "4" }) {
        SCOPED_TRACE(subtype);
        auto run = RunTool("charttool",
            { "create", "--type", "pie", "--subtype", subtype, "--cut", "7", "pie.riff" }, m_folder);
        ASSERT_EQ(run.status, 0) << run.err;
        run = RunTool("charttool", { "dump", "pie.riff" }, m_folder);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> decoded = DecodedPieRecords(m_folder, "pie.riff");
        ASSERT_FALSE(decoded.empty());
        size_t dumped = 0;
        for (size_t at = run.out.find("\npie "); at != std::string::npos; at = run.out.find("\npie ", at + 1))
            ++dumped;
        for (size_t at = run.out.find("  sector "); at != std::string::npos;
             at = run.out.find("  sector ", at + 1))
            ++dumped;
        EXPECT_EQ(decoded.size(), dumped);
        for (const std::string& line : decoded)
            EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
        EXPECT_NE(decoded[1].find(" cut 7"), std::string::npos) << decoded[1];
    }

    auto run = RunTool("charttool", { "create", "--type", "pie", "--settings-only", "bare.riff" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(DecodedPieRecords(m_folder, "bare.riff").empty()) << "a settings-only chart stores no pies";
}

} // namespace
