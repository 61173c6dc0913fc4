// Damaged chart documents: every block's size moved and every list's id damaged is either named
// as damage or reads as the undamaged document does; charttool names it and draws nothing.
#include "ChartDocument.h"
#include "BlockSweep.h"
#include "ChartDump.h"
#include "ChartOptions.h"
#include "RunTool.h"

#include <jvchart/Chart.h>
#include <jvchart/ChartTypes.h>
#include <tools/CommandLine.h>

#include <testkit/FileBytes.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using tooltest::RunTool;

class DamagedChartTest : public tooltest::ToolFolderTest { };

struct Block {
    size_t header; // offset of the block's id
    uint32_t size;
    bool isList;
};

uint32_t SizeAt(const std::string& bytes, size_t at)
{
    uint32_t size = 0;
    std::memcpy(&size, bytes.data() + at + 4, 4);
    return size;
}

size_t Padded(uint32_t size)
{
    return size + (size & 1u);
}

// Every block of the document, depth first, as its writer laid them out.
void CollectBlocks(const std::string& bytes, size_t start, size_t end, std::vector<Block>& blocks)
{
    for (size_t at = start; at + 8 <= end;) {
        const uint32_t size = SizeAt(bytes, at);
        const bool container = bytes.compare(at, 4, "RIFF") == 0 || bytes.compare(at, 4, "LIST") == 0;
        blocks.push_back({ at, size, container && bytes.compare(at, 4, "LIST") == 0 });
        if (container)
            CollectBlocks(bytes, at + 12, at + 8 + size, blocks);
        at += 8 + Padded(size);
    }
}

// The documents each damage makes: sizes moved (save moves no reader can see: the same padded
// size, or an end exactly on another block's edge, where the block just swallows those after it)
// and each list's "LIST" id damaged.
std::vector<std::pair<std::string, std::string>> Damaged(const std::string& bytes)
{
    std::vector<Block> blocks;
    CollectBlocks(bytes, 0, bytes.size(), blocks);
    std::set<size_t> edges;
    for (const Block& block : blocks) {
        edges.insert(block.header);
        edges.insert(block.header + 8 + Padded(block.size));
    }
    std::vector<std::pair<std::string, std::string>> damaged;
    for (const Block& block : blocks) {
        const std::string name = bytes.substr(block.isList ? block.header + 8 : block.header, 4) + " at "
            + std::to_string(block.header);
        for (const int move : { 3, 9, 27, 37, 67, -3 }) {
            if (static_cast<int64_t>(block.size) + move < 0)
                continue;
            const uint32_t size = block.size + static_cast<uint32_t>(move);
            if (Padded(size) == Padded(block.size) || edges.count(block.header + 8 + Padded(size)))
                continue;
            std::string copy = bytes;
            std::memcpy(copy.data() + block.header + 4, &size, 4);
            damaged.emplace_back(name + " size " + std::to_string(move), copy);
        }
        if (block.isList) {
            std::string copy = bytes;
            copy[block.header + 3] ^= 0x01; // "LISU"
            damaged.emplace_back(name + " id", copy);
        }
    }
    return damaged;
}

// What dump prints of the document, or how it could not read it.
struct Dumped {
    std::string problem;
    std::string damage;
    std::vector<std::string> passedOver;
    std::string out;
};

// What dump prints of the chart.
std::string DumpOf(DChart& chart)
{
    tools::CommandLine cli("charttool", "usage: charttool");
    testing::internal::CaptureStdout();
    tools::LocaleOutput shown(charttool::ChartLocale());
    charttool::DumpChart(cli, chart, shown);
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

Dumped Dump(const std::filesystem::path& path, DChart* read = nullptr)
{
    Dumped dumped;
    DChart own;
    DChart& chart = read ? *read : own;
    dumped.problem = charttool::ReadChartDocument(path.string(), chart, &dumped.damage, &dumped.passedOver);
    if (!dumped.problem.empty())
        return dumped;
    dumped.out = DumpOf(chart);
    return dumped;
}

// The chart with every setting moved off its default, so that a setting lost to damage shows.
std::string WrittenChart(const std::filesystem::path& path, DChart& chart)
{
    ChartData& data = chart.m_Data;
    for (auto member : { &ChartData::shfx, &ChartData::shfy, &ChartData::bwdt, &ChartData::tgrk,
             &ChartData::tgrx, &ChartData::tgy2, &ChartData::b3dt, &ChartData::serf, &ChartData::vy1f,
             &ChartData::vy2f, &ChartData::horz, &ChartData::simm, &ChartData::xmnr, &ChartData::y1mn,
             &ChartData::y2mn, &ChartData::xtic, &ChartData::y1tc, &ChartData::y2tc })
        data.*member = data.*member == 1 ? 2 : 1;
    double value = 0.5;
    for (const jvchart::AxisPairMember& pair : jvchart::kAxisPairs) {
        data.*pair.flag = 1;
        data.*pair.value = value++;
    }
    data.m_Background = DColorItem(RGB(1, 2, 3), 7);
    chart.UpdateChartData();
    EXPECT_EQ(charttool::WriteChartDocument(path.string(), chart, false), "");
    return testkit::ReadWhole(path);
}

TEST_F(DamagedChartTest, EveryDamagedBlockIsNamedOrReadsAsBefore)
{
    DChart pie(CT_PIE);
    DChart hilo(CT_HILO);
    const std::filesystem::path path = m_folder / "chart.riff";
    for (const std::string& bytes : { WrittenChart(path, pie), WrittenChart(path, hilo) }) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        const Dumped whole = Dump(path);
        ASSERT_EQ(whole.problem + whole.damage, "");
        int named = 0;
        for (const auto& [what, damaged] : Damaged(bytes)) {
            SCOPED_TRACE(what);
            std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
            const Dumped read = Dump(path);
            if (!read.problem.empty() || !read.damage.empty())
                ++named;
            else
                EXPECT_EQ(read.out, whole.out);
        }
        EXPECT_GT(named, 300);
    }
}

// One damaged byte in any block's id gives an id no block has, a neighbour's id or no id: each
// is named (a setting stored twice as damage, an unknown id with the setting it hid as notes) or
// reads as the undamaged document does.
TEST_F(DamagedChartTest, EveryDamagedIdIsNamedOrReadsAsBefore)
{
    DChart pie(CT_PIE);
    DChart hilo(CT_HILO);
    const std::filesystem::path path = m_folder / "chart.riff";
    for (const std::string& bytes : { WrittenChart(path, pie), WrittenChart(path, hilo) }) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        const Dumped whole = Dump(path);
        ASSERT_EQ(whole.problem + whole.damage, "");
        ASSERT_TRUE(whole.passedOver.empty());
        size_t named = 0;
        const std::vector<tooltest::DamagedCopy> copies = tooltest::FlippedIds(bytes);
        for (const tooltest::DamagedCopy& copy : copies) {
            SCOPED_TRACE(copy.what);
            std::ofstream(path, std::ios::binary | std::ios::trunc) << copy.bytes;
            const Dumped read = Dump(path);
            if (!read.problem.empty() || !read.damage.empty() || !read.passedOver.empty())
                ++named;
            else
                EXPECT_EQ(read.out, whole.out);
        }
        EXPECT_EQ(named, copies.size());
    }
}

// The tool names the damage: dump shows what it could read (status 3), render and dialog draw
// nothing (status 1); a document cut short is damaged, not "not a block document".
TEST_F(DamagedChartTest, CharttoolNamesTheDamageAndDrawsNothing)
{
    ASSERT_EQ(RunTool("charttool", { "create", "chart.riff" }, m_folder).status, 0);
    const std::string bytes = testkit::ReadWhole(m_folder / "chart.riff");
    const size_t table = bytes.find("data") - 8;
    struct Case {
        const char* damage;
        size_t at; // the byte changed
        int delta;
        const char* says;
    };
    const Case cases[] = {
        { "a setting grown by 67", bytes.find("shfx") + 4, 67,
            "a block among the chart's blocks cannot be stepped over" },
        { "the table's id", table + 3, 1, "the chart's table (LIST \"data\") has a damaged list id" },
        { "the table's values grown by 37", bytes.find("dmem") + 4, 37,
            "the chart's table (LIST \"data\") is damaged" },
        { "the colours' id", bytes.find("colr") - 5, 1, "the series colours (LIST \"colr\") are damaged" },
        { "\"shfx\" become \"shfy\"", bytes.find("shfx") + 3, 1,
            "a setting block of the chart is stored twice" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        std::string damaged = bytes;
        damaged[c.at] = static_cast<char>(damaged[c.at] + c.delta);
        std::ofstream(m_folder / "damaged.riff", std::ios::binary) << damaged;
        const auto dump = RunTool("charttool", { "dump", "damaged.riff" }, m_folder);
        EXPECT_EQ(dump.status, 3);
        EXPECT_EQ(dump.err.rfind(std::string("charttool: damaged.riff is damaged: ") + c.says, 0), 0u)
            << dump.err;
        EXPECT_NE(dump.out.find("type 0 bar\n"), std::string::npos);
        for (const std::vector<std::string>& args :
            { std::vector<std::string> { "render", "damaged.riff", "--size", "200x150", "out.png" },
                { "dialog", "damaged.riff", "out.png" } }) {
            const auto run = RunTool("charttool", args, m_folder);
            EXPECT_EQ(run.status, 1) << args[0];
            EXPECT_NE(
                run.err.find(std::string("cannot read a chart from damaged.riff: it is damaged: ") + c.says),
                std::string::npos)
                << run.err;
            EXPECT_FALSE(std::filesystem::exists(m_folder / "out.png"));
        }
    }
    std::ofstream(m_folder / "cut.riff", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    const auto cut = RunTool("charttool", { "dump", "cut.riff" }, m_folder);
    EXPECT_EQ(cut.status, 1);
    EXPECT_EQ(cut.err,
        "charttool: cannot read a chart from cut.riff: it is damaged: its RIFF form runs past the end "
        "of the file\n");
}

// The bytes with `block` put in at `at`, every list or form around it grown to hold it.
std::string WithBlockAt(const std::string& bytes, size_t at, const std::string& block)
{
    std::vector<Block> blocks;
    CollectBlocks(bytes, 0, bytes.size(), blocks);
    std::string grown = bytes;
    for (const Block& around : blocks) {
        const bool container = bytes.compare(around.header, 4, "RIFF") == 0 || around.isList;
        if (container && around.header + 12 <= at && at <= around.header + 8 + around.size) {
            const uint32_t size = around.size + static_cast<uint32_t>(block.size());
            std::memcpy(grown.data() + around.header + 4, &size, 4);
        }
    }
    return grown.insert(at, block);
}

// A block of an id the reader does not know, beside whole blocks, is passed over: dump and
// render name it and where it stood, and do their work on the rest as before (status 3). A
// damaged document names its damage, not the blocks damage makes look unknown.
TEST_F(DamagedChartTest, UnknownBlocksAreNamedAndPassedOver)
{
    const std::string extra = std::string("XTRA\4\0\0\0abcd", 12);
    const std::string extraList = std::string("LIST\x10\0\0\0xlstXTRA\4\0\0\0abcd", 24);
    ASSERT_EQ(RunTool("charttool", { "create", "bar.riff" }, m_folder).status, 0);
    ASSERT_EQ(RunTool("charttool", { "create", "--type", "pie", "pie.riff" }, m_folder).status, 0);
    const std::string bar = testkit::ReadWhole(m_folder / "bar.riff");
    const std::string pie = testkit::ReadWhole(m_folder / "pie.riff");
    const size_t table = bar.find("data") - 8;
    const size_t tableEnd = bar.find("legn") + 8 + SizeAt(bar, bar.find("legn"));
    struct Case {
        const char* document;
        const std::string& bytes;
        std::vector<std::pair<size_t, std::string>> blocks; // from the last to the first
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        { "bar.riff", bar, { { tableEnd, extra }, { 12, extra } },
            { "the chart: the block \"XTRA\" at its start",
                "the chart's table (LIST \"data\"): the block \"XTRA\" after \"legn\"" } },
        { "bar.riff", bar, { { bar.find("dser"), extra }, { table, extraList } },
            { "the chart: the block \"xlst\" after \"y2fx\"",
                "the chart's table (LIST \"data\"): the block \"XTRA\" at its start" } },
        { "pie.riff", pie, { { pie.find("sstr"), extra }, { pie.find("plst"), extra } },
            { "the pie settings (LIST \"PCHT\"): the block \"XTRA\" at its start",
                "pie 1's sectors (LIST \"SEC \"): the block \"XTRA\" at its start" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notes.front());
        const auto whole = RunTool("charttool", { "dump", c.document }, m_folder);
        std::string bytes = c.bytes;
        for (const auto& [at, block] : c.blocks)
            bytes = WithBlockAt(bytes, at, block);
        std::ofstream(m_folder / "extra.riff", std::ios::binary | std::ios::trunc) << bytes;
        const auto dump = RunTool("charttool", { "dump", "extra.riff" }, m_folder);
        const auto render
            = RunTool("charttool", { "render", "extra.riff", "--size", "200x150", "out.png" }, m_folder);
        EXPECT_EQ(dump.status, 3);
        EXPECT_EQ(dump.out, whole.out);
        EXPECT_EQ(render.status, 3);
        EXPECT_TRUE(std::filesystem::exists(m_folder / "out.png"));
        std::string said;
        for (const std::string& note : c.notes)
            said += "charttool: extra.riff: " + note + ", which it does not know, was passed over\n";
        EXPECT_EQ(dump.err, said);
        EXPECT_EQ(render.err, said);
        std::filesystem::remove(m_folder / "out.png");
    }

    // A setting whose id became one the chart does not know is named with it, its value kept.
    std::string hidden = bar;
    hidden[bar.find("vy1f") + 3] = 'F';
    std::ofstream(m_folder / "hidden.riff", std::ios::binary) << hidden;
    const auto named = RunTool("charttool", { "dump", "hidden.riff" }, m_folder);
    EXPECT_EQ(named.status, 3);
    EXPECT_EQ(named.err,
        "charttool: hidden.riff: the chart: the block \"vy1F\" after \"serf\", which it does not know, was "
        "passed over\n"
        "charttool: hidden.riff: the chart: the block \"vy1f\", which is always stored, is missing: its "
        "value "
        "was kept as it was\n");

    // The table's "LIST" id damaged leaves a plain block of an unknown id: damage, named alone.
    std::string damaged = bar;
    damaged[table + 3] ^= 0x01;
    std::ofstream(m_folder / "damaged.riff", std::ios::binary) << damaged;
    const auto dump = RunTool("charttool", { "dump", "damaged.riff" }, m_folder);
    EXPECT_EQ(dump.status, 3);
    EXPECT_EQ(dump.err.find("passed over"), std::string::npos) << dump.err;
}

// The bar chart of 3 series over 4 categories, as a user makes it from a table.
std::string TableChart(const std::filesystem::path& folder)
{
    std::ofstream(folder / "data.csv") << ",North,South,West\nA,1,2,3\nB,4,5,6\nC,7,8,9\nD,10,11,12\n";
    EXPECT_EQ(
        RunTool("charttool", { "create", "--type", "bar", "--data", "data.csv", "c.cht" }, folder).status, 0);
    return testkit::ReadWhole(folder / "c.cht");
}

std::string WithNumber(const std::string& bytes, const char* id, uint32_t value)
{
    std::string changed = bytes;
    std::memcpy(changed.data() + bytes.find(id) + 8, &value, 4);
    return changed;
}

// A row or series count that disagrees with the table's blocks is named (status 3) by dump and
// render, which read the values the blocks hold; fewer labels than rows is a table as stored.
TEST_F(DamagedChartTest, CountsThatDisagreeWithTheTableAreNamed)
{
    const std::string bytes = TableChart(m_folder);
    const std::string whole = RunTool("charttool", { "dump", "c.cht" }, m_folder).out;
    struct Case {
        const char* id;
        uint32_t count;
        const char* says; // the block named
    };
    const Case cases[] = {
        { "rows", 3, "\"dmem\" holds 96 bytes of values where 9 values take 72" },
        { "rows", 5, "\"dmem\" holds 96 bytes of values where 15 values take 120" },
        { "rows", 0xFF, "\"dmem\" holds 96 bytes of values where 765 values take 6120" },
        { "cols", 2, "\"dser\" holds 84 bytes of series records where 2 series take 56" },
        { "cols", 4, "\"dser\" holds 84 bytes of series records where 4 series take 112" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.count));
        std::ofstream(m_folder / "d.cht", std::ios::binary | std::ios::trunc)
            << WithNumber(bytes, c.id, c.count);
        for (const std::vector<std::string>& args : { std::vector<std::string> { "dump", "d.cht" },
                 std::vector<std::string> { "render", "d.cht", "--size", "200x150", "out.png" } }) {
            const auto run = RunTool("charttool", args, m_folder);
            EXPECT_EQ(run.status, 3) << args[0];
            EXPECT_NE(
                run.err.find("charttool: d.cht: the chart's table (LIST \"data\") disagrees with its counts"),
                std::string::npos)
                << run.err;
            EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        }
        EXPECT_NE(RunTool("charttool", { "dump", "d.cht" }, m_folder).out, whole);
    }

    // Two labels where four rows are stored: the other rows' labels are empty, unnamed.
    const size_t labels = bytes.find("labl");
    uint32_t size = 0;
    std::memcpy(&size, bytes.data() + labels + 4, 4);
    std::string shorter = bytes;
    shorter.replace(labels, 8 + size, std::string("labl\4\0\0\0A\0B\0", 12));
    for (const char* container : { "RIFF", "LIST" }) {
        const size_t at = container[0] == 'R' ? 0 : bytes.find("data") - 8;
        uint32_t outer = 0;
        std::memcpy(&outer, shorter.data() + at + 4, 4);
        outer -= size - 4;
        std::memcpy(shorter.data() + at + 4, &outer, 4);
    }
    std::ofstream(m_folder / "short.cht", std::ios::binary) << shorter;
    const auto dump = RunTool("charttool", { "dump", "short.cht" }, m_folder);
    EXPECT_EQ(dump.status, 0) << dump.err;
    EXPECT_EQ(dump.err, "");
}

// The documents of every chart type, each setting moved off its default.
std::vector<std::pair<DCHARTTYPE, std::string>> EveryType(const std::filesystem::path& path)
{
    std::vector<std::pair<DCHARTTYPE, std::string>> documents;
    for (const DCHARTTYPE type : { CT_BAR, CT_LINE, CT_PIE, CT_HILO }) {
        DChart chart(type);
        documents.emplace_back(type, WrittenChart(path, chart));
    }
    return documents;
}

// The chart's checked fields: the type, the counts and the settings that index the engines'
// tables (a value out of range is read inside it, and named); each size comes from the sizes
// one off.
std::vector<tooltest::CheckedField> ChartFields(DCHARTTYPE type)
{
    const auto within = [](int64_t low, int64_t high) {
        return [low, high](int64_t value) { return value >= low && value <= high; };
    };
    std::vector<tooltest::CheckedField> fields { { "type", 0, 4, within(CT_BAR, CT_HILO) }, { "rows" },
        { "cols" }, { "b3dt", 0, 4, within(0, jvchart::kBarSolidCount - 1) },
        { "grtp", 0, 4,
            [type](int64_t value) { return jvchart::SubtypeBelongs(type, static_cast<int>(value)); } } };
    for (const char* percent : { "shfx", "shfy", "bwdt", "xmnr", "y1mn", "y2mn" })
        fields.push_back({ percent, 0, 4, within(0, 100) });
    for (const char* style : { "tgrk", "tgrx", "tgy2", "serf", "vy1f", "vy2f" })
        fields.push_back({ style, 0, 4, within(0, 3) });
    return fields;
}

// Every block a chart of any type stores.
std::set<std::string> ChartBlocks()
{
    std::set<std::string> known { "CHRT", "type", "cols", "rows", "shfx", "shfy", "bwdt", "Posi", "Colr",
        "Name", "grtp", "horz", "simm", "tgrk", "tgrx", "tgy2", "b3dt", "serf", "vy1f", "vy2f", "xmnr",
        "y1mn", "y2mn", "xtic", "y1tc", "y2tc", "data", "dser", "dmem", "colr", "labl", "legn", "PCHT",
        "plst", "pie ", "pstr", "SEC ", "sstr", "hilo" };
    for (const jvchart::AxisPairMember& pair : jvchart::kAxisPairs) {
        known.insert(pair.flagName);
        known.insert(pair.valueName);
    }
    return known;
}

// Each checked field of a chart of every type set to 0, 1, one up, one down, 0xFF and 0x7FFFFFFF,
// and every block's size one down and one up: the read is named, or reads as the whole chart does,
// or (a value the field gives a meaning) as stored; and what was read, saved again, reads the same
// whole.
TEST_F(DamagedChartTest, EveryCheckedFieldAndSizeOneOffIsNamedOrReadsAsStored)
{
    const std::filesystem::path path = m_folder / "chart.riff";
    const std::filesystem::path saved = m_folder / "saved.riff";
    for (const auto& [type, bytes] : EveryType(path)) {
        SCOPED_TRACE(charttool::TypeName(type));
        EXPECT_EQ(tooltest::UnknownBlocks(bytes, ChartBlocks()), std::set<std::string>());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        const Dumped whole = Dump(path);
        ASSERT_EQ(whole.problem + whole.damage, "");
        std::vector<tooltest::SetFieldCopy> copies = tooltest::SetFields(bytes, ChartFields(type));
        for (tooltest::DamagedCopy& copy : tooltest::SizesOneOff(bytes))
            copies.push_back({ std::move(copy), false });
        size_t named = 0;
        for (const tooltest::SetFieldCopy& copy : copies) {
            SCOPED_TRACE(copy.what);
            std::ofstream(path, std::ios::binary | std::ios::trunc) << copy.bytes;
            DChart chart;
            const Dumped read = Dump(path, &chart);
            if (!read.problem.empty() || !read.damage.empty())
                ++named;
            if (!read.problem.empty())
                continue;
            if (read.damage.empty() && read.passedOver.empty() && !copy.meaningful) {
                EXPECT_EQ(read.out, whole.out);
            }
            named += read.damage.empty() && !read.passedOver.empty();
            ASSERT_EQ(charttool::WriteChartDocument(saved.string(), chart, false), "");
            const Dumped again = Dump(saved);
            EXPECT_EQ(again.problem + again.damage, "");
            EXPECT_TRUE(again.passedOver.empty());
            if (read.damage.empty()) {
                EXPECT_EQ(again.out, read.out);
            }
        }
        EXPECT_GT(named, copies.size() / 2);
    }
}

// Every command of charttool that reads a chart document names a table whose counts disagree with
// its blocks and does its work (status 3).
TEST_F(DamagedChartTest, EveryCommandNamesCountsThatDisagree)
{
    std::ofstream(m_folder / "d.cht", std::ios::binary) << WithNumber(TableChart(m_folder), "rows", 5);
    // Each command's run on the document, or none for one that reads no chart document.
    const std::map<std::string, std::vector<std::string>> runs {
        { "create", {} },
        { "dump", { "dump", "d.cht" } },
        { "render", { "render", "d.cht", "--size", "200x150", "out.png" } },
        { "sheet", {} },
        { "fit", {} },
        { "dialog", { "dialog", "d.cht", "dialog.png" } },
    };
    tooltest::ExpectEveryCommandOfHelp("charttool", m_folder, runs);
    for (const auto& [name, args] : runs) {
        if (args.empty())
            continue;
        const auto run = RunTool("charttool", args, m_folder);
        EXPECT_EQ(run.status, 3) << name << ": " << run.err;
        EXPECT_NE(run.err.find("disagrees with its counts"), std::string::npos) << name << ": " << run.err;
    }
}

} // namespace
