// The block form of a chart: round trips, settings-only charts, missing and short blocks,
// labels, refused counts, clamped settings and write failures.
#include <jvchart/Chart.h>

#include "ChartFileFixture.h"

#include <pravane/kernel/ByteOrder.h>
#include <pravane/kernel/Corruption.h>
#include <pravane/kernel/Faults.h>

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

namespace {

// Writes four bytes, low byte first, whatever the byte order of the machine. A negative value goes
// through uint32_t and keeps its bits, so -5 is stored as FB FF FF FF.
void WriteInt(DRIFF& riff, const char* name, int32_t value)
{
    uint8_t bytes[4];
    kernel::StoreLE(bytes, static_cast<uint32_t>(value));
    riff.MakeBlock(name, bytes, sizeof bytes);
}

// Compares two models by content. The high-low record is not looked at here and has a test of its
// own. Being void lets the function use ASSERT, but a failure then ends this function and not the
// calling test.
void ExpectSameModel(const ChartData& a, const ChartData& b)
{
    EXPECT_EQ(a.type, b.type);
    // The counts must agree before the loops below, which index the labels, colours and series of
    // both models by the counts of the first.
    ASSERT_EQ(a.rows, b.rows);
    ASSERT_EQ(a.cols, b.cols);
    EXPECT_EQ(a.m_Values, b.m_Values);
    for (int row = 0; row < a.rows; ++row)
        EXPECT_STREQ(a.m_RowLabels[row], b.m_RowLabels[row]);
    for (int col = 0; col < a.cols; ++col) {
        EXPECT_STREQ(a.m_ColLabels[col], b.m_ColLabels[col]);
        EXPECT_TRUE(a.m_Colors[col] == b.m_Colors[col]) << col;
        EXPECT_EQ(a.m_Series[col].nSign, b.m_Series[col].nSign);
        EXPECT_EQ(a.m_Series[col].bFat, b.m_Series[col].bFat);
        EXPECT_EQ(a.m_Series[col].nFitResult, b.m_Series[col].nFitResult);
    }
    EXPECT_TRUE(a.m_Background == b.m_Background);
    // These plain settings are listed by hand, so a new one is compared only once it is added
    // here. The axis flags and values below come from the kAxisPairs table and follow it by
    // themselves.
    for (auto member : { &ChartData::shfx, &ChartData::shfy, &ChartData::bwdt, &ChartData::grtp,
             &ChartData::tgrk, &ChartData::tgrx, &ChartData::tgy2, &ChartData::b3dt, &ChartData::serf,
             &ChartData::vy1f, &ChartData::vy2f, &ChartData::horz, &ChartData::simm, &ChartData::xmnr,
             &ChartData::y1mn, &ChartData::y2mn, &ChartData::xtic, &ChartData::y1tc, &ChartData::y2tc })
        EXPECT_EQ(a.*member, b.*member);
    for (const jvchart::AxisPairMember& pair : jvchart::kAxisPairs) {
        EXPECT_EQ(a.*pair.flag, b.*pair.flag) << pair.flagName;
        EXPECT_EQ(a.*pair.value, b.*pair.value) << pair.valueName;
    }
}

TEST_F(ChartFiles, DefaultChartRoundTripsAndStartsWithItsSettings)
{
    DChart chart;
    chart.m_Data.m_Series[2].nSign = 4;
    chart.m_Data.m_Series[1].bFat = 1;
    chart.m_Data.y1bs = 1;
    chart.m_Data.y1fs = 2.5;
    chart.m_Data.m_Colors[3].m_strLibrary = "Warm";
    chart.UpdateChartData();
    const std::string bytes = WriteDocument([&](DRIFF& riff) { EXPECT_EQ(chart.Save(riff, 0), 1); });
    // Each block is a four-letter name, a four-byte size and the data, so an integer takes 12
    // bytes. The comparison starts at byte 12 because a RIFF file opens with its id, its size and
    // its form type, four bytes each.
    const std::string head = std::string("type\4\0\0\0\0\0\0\0", 12) + std::string("cols\4\0\0\0\4\0\0\0", 12)
        + std::string("rows\4\0\0\0\4\0\0\0", 12) + std::string("shfx\4\0\0\0\x1e\0\0\0", 12);
    EXPECT_EQ(bytes.substr(12, head.size()), head);

    // The target differs from the stored chart in type and in shfx, so a setting that Open failed
    // to read would show up as a difference.
    DChart back(CT_LINE);
    back.m_Data.shfx = 70;
    ReadDocument([&](DRIFF& riff) { EXPECT_EQ(back.Open(riff), 1); });
    ExpectSameModel(back.m_Data, chart.m_Data);
    EXPECT_EQ(back.m_Type, CT_BAR);
    ASSERT_TRUE(back.m_pBar);
    // The engine counts from 1, so this is the last cell of the table, row 3 and column 3. It is
    // read through the engine to show that Open passed the table on and did not just fill the
    // model.
    EXPECT_DOUBLE_EQ(back.m_pBar->GetValue(4, 4), 17.3);
    EXPECT_EQ(back.m_pBar->m_pSettings->y1fs, 2.5);

    // The table's blocks as they are stored.
    EXPECT_EQ(TableBlock("dser").size(), 4u * 28);
    // Values are stored row by row as 8-byte doubles. With four columns, row r and column c sit at
    // byte (r * 4 + c) * 8, which puts row 0, column 1 at byte 8.
    const std::vector<uint8_t> values = TableBlock("dmem");
    ASSERT_EQ(values.size(), 16u * 8);
    EXPECT_EQ(std::bit_cast<double>(kernel::LoadLE<uint64_t>(values.data() + 8)), 10.8); // row 0, column 1
}

TEST_F(ChartFiles, SettingsOnlyChartOpensEmptyWithItsSettings)
{
    DChart chart(CT_LINE);
    chart.m_Data.grtp = 2;
    chart.m_Data.tgrx = 1;
    chart.m_Data.xbmx = 1;
    chart.m_Data.xfmx = 99.5;
    chart.UpdateChartData();
    // The second argument 1 saves the settings without the table.
    WriteDocument([&](DRIFF& riff) { EXPECT_EQ(chart.Save(riff, 1), 1); });

    DChart back;
    ReadDocument([&](DRIFF& riff) {
        EXPECT_EQ(back.Open(riff), 1);
        // The reader left the level where it found it.
        DWORD size = 0;
        EXPECT_EQ(riff.FindBlock("grtp", &size), BIO_DATA);
        riff.ExitFromBlock();
    });
    // The target started with a table of 4 by 4. A chart stored without one must clear it, or the
    // old numbers would appear under the new settings.
    EXPECT_EQ(back.m_Data.rows, 0);
    EXPECT_EQ(back.m_Data.cols, 0);
    EXPECT_EQ(back.IsEmpty(), 1);
    EXPECT_TRUE(
        back.m_Data.m_ColLabels.empty() && back.m_Data.m_Colors.empty() && back.m_Data.m_Series.empty());
    EXPECT_EQ(back.m_Type, CT_LINE);
    EXPECT_EQ(back.m_Data.grtp, 2);
    EXPECT_EQ(back.m_Data.tgrx, 1);
    EXPECT_EQ(back.m_Data.xfmx, 99.5);
}

TEST_F(ChartFiles, MissingAndShortBlocksKeepWhatTheyDoNotHold)
{
    WriteDocument([](DRIFF& riff) {
        WriteInt(riff, "type", 0);
        WriteInt(riff, "rows", 3);
        const uint8_t shortWidth[2] = { 0x2A, 0 }; // the low two bytes of "bwdt"
        riff.MakeBlock("bwdt", shortWidth, sizeof shortWidth);
        riff.OpenNewBlock("data", MMIO_CREATELIST);
        // No "cols" block is written, so the chart keeps its 4 columns. Five values then cover row
        // 0 and the first cell of row 1: index 1 * 4 + 0 = 4 is the last one read, and index 5, at
        // row 1 and column 1, is beyond the block.
        const uint8_t values[8 * 5] = {};
        riff.MakeBlock("dmem", values, sizeof values); // 5 of the 12 values
        // sizeof counts the closing zero as well, so the block is 12 bytes and "South" is
        // terminated like "North".
        const char labels[] = "North\0South"; // 2 of the 3 labels
        riff.MakeBlock("labl", labels, sizeof labels);
        riff.CloseBlock();
    });
    DChart chart;
    chart.m_Data.shfx = 70;
    chart.m_Data.bwdt = 0x00010000;
    // Has to exist before the read, since it holds the first damage reported while it is alive.
    const kernel::FirstCorruption heard;
    ReadDocument([&](DRIFF& riff) { EXPECT_EQ(chart.Open(riff), 1); });
    EXPECT_EQ(heard.What(), nullptr) << heard.What(); // missing and short blocks are no damage
    const ChartData& data = chart.m_Data;
    EXPECT_EQ(data.shfx, 70);
    EXPECT_EQ(data.bwdt, 100); // 0x0001002A, then held to its range
    ASSERT_EQ(data.rows, 3);
    ASSERT_EQ(data.cols, 4);
    ASSERT_EQ(data.m_Values.size(), 12u);
    EXPECT_EQ(data.GetData(1, 0), 0.0);
    EXPECT_EQ(data.GetData(1, 1), 8.7); // beyond the block: as the table held it
    ASSERT_EQ(data.m_RowLabels.size(), 3u);
    EXPECT_STREQ(data.m_RowLabels[0], "North");
    EXPECT_STREQ(data.m_RowLabels[1], "South");
    // Labels follow another rule than values: one that the file does not hold becomes empty, where
    // a missing value keeps what the table had.
    EXPECT_STREQ(data.m_RowLabels[2], "");
    EXPECT_STREQ(data.m_ColLabels[0], ""); // no "legn"
    EXPECT_EQ(data.m_Series[3].nFitResult, 1); // no "dser"
    EXPECT_EQ(static_cast<COLORREF>(data.m_Colors[2]), 0xFF0000u); // no "colr"
}

// A block the chart's reader cannot take is damage, reported as the chart's; Open still answers
// 1 with what it could read. A larger setting block keeps its first bytes, as before.
TEST_F(ChartFiles, DamagedBlocksAreReportedNotTakenAsMissing)
{
    struct Case {
        const char* damage;
        std::function<void(DRIFF&)> write;
        const char* says; // null: no damage
    };
    // The larger block holds 5 and then 9, and the 9 must be ignored. "LISU" is a list id with its
    // last letter changed, which has to be told apart from a table that is simply absent. The last
    // case has the right name but is data where a list belongs.
    const Case cases[] = {
        { "a larger setting", [](DRIFF& riff) { riff.MakeBlock("shfx", "\x05\0\0\0\x09\0\0\0", 8); },
            nullptr },
        { "a setting stored as a list",
            [](DRIFF& riff) {
                riff.OpenNewBlock("shfx", MMIO_CREATELIST);
                riff.CloseBlock();
            },
            "a setting block of the chart cannot be read" },
        { "a table whose list id is damaged", [](DRIFF& riff) { riff.MakeBlock("LISU", "data\0\0\0\0", 8); },
            "the chart's table (LIST \"data\") has a damaged list id" },
        { "a table stored as a plain block", [](DRIFF& riff) { riff.MakeBlock("data", "x", 1); },
            "the chart's table (LIST \"data\") is damaged" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        WriteDocument([&](DRIFF& riff) {
            WriteInt(riff, "type", 0);
            c.write(riff);
        });
        DChart chart;
        const kernel::FirstCorruption heard;
        ReadDocument([&](DRIFF& riff) { EXPECT_EQ(chart.Open(riff), 1); });
        // rfind with position 0 tests whether the message starts with the expected text, so
        // details may follow it. The null check matters because building a string from a null
        // pointer is undefined.
        if (c.says)
            EXPECT_EQ(std::string(heard.What() ? heard.What() : "").rfind(c.says, 0), 0u) << heard.What();
        else
            EXPECT_EQ(heard.What(), nullptr) << heard.What();
        // A damaged setting leaves the default 30, and the larger block gives 5 from its first
        // four bytes. The damaged tables do not touch shfx, so they end at 30 too.
        EXPECT_EQ(chart.m_Data.shfx, c.says ? 30 : 5);
    }
}

TEST_F(ChartFiles, LabelsArePackedInSlotsAndCutTo25Characters)
{
    DChart chart;
    ChartData& data = chart.m_Data;
    data.rows = 3;
    data.ResizeData(3, 4);
    data.m_RowLabels = { "A", "B", "C" };
    data.m_ColLabels[0] = std::string(25, 'q').c_str();
    data.m_ColLabels[1] = (std::string(25, 'r') + "-and-more").c_str();
    chart.UpdateChartData();
    WriteDocument([&](DRIFF& riff) { chart.Save(riff, 0); });

    const std::vector<uint8_t> labl = TableBlock("labl");
    // The block's size comes from slots of 26 bytes, 25 characters and a zero, so three rows take
    // 78. The labels themselves are packed one after another: "A", "B" and "C" use the first 6
    // bytes and the rest is filler. A reader must therefore go from zero to zero and not from slot
    // to slot.
    ASSERT_EQ(labl.size(), 78u);
    EXPECT_EQ(std::string(labl.begin(), labl.begin() + 6), std::string("A\0B\0C\0", 6));
    EXPECT_EQ(TableBlock("legn").size(), 4u * 26);

    DChart back;
    ReadDocument([&](DRIFF& riff) { back.Open(riff); });
    // The first label has exactly 25 characters and comes back whole. The second had 34 and loses
    // the last 9.
    EXPECT_EQ(std::string(back.m_Data.m_ColLabels[0]), std::string(25, 'q'));
    EXPECT_EQ(std::string(back.m_Data.m_ColLabels[1]), std::string(25, 'r'));
    EXPECT_STREQ(back.m_Data.m_ColLabels[2], "Z3");
    EXPECT_STREQ(back.m_Data.m_RowLabels[2], "C");
}

TEST_F(ChartFiles, LongStoredLabelsAreCut)
{
    const std::string longLabel(40, 'w');
    WriteDocument([&](DRIFF& riff) {
        WriteInt(riff, "rows", 2);
        WriteInt(riff, "cols", 1);
        riff.OpenNewBlock("data", MMIO_CREATELIST);
        // The first label is longer than a slot, so "Next" starts at byte 41. Cutting the label
        // must not move the reading position: going on from byte 25 or 26 would take the remaining
        // w's as the second label.
        const std::string labels = longLabel + '\0' + "Next" + '\0';
        riff.MakeBlock("labl", labels.data(), static_cast<DWORD>(labels.size()));
        riff.CloseBlock();
    });
    DChart chart;
    ReadDocument([&](DRIFF& riff) { EXPECT_EQ(chart.Open(riff), 1); });
    EXPECT_EQ(std::string(chart.m_Data.m_RowLabels[0]), std::string(25, 'w'));
    EXPECT_STREQ(chart.m_Data.m_RowLabels[1], "Next");
    char slot[jvchart::kLabelSlot];
    // Categories count from 1 in the engine, so 2 is the row label at index 1. The buffer is one
    // label slot long, which is enough because labels are cut when they are read.
    chart.m_pBar->GetCategoryLabel(2, slot);
    EXPECT_STREQ(slot, "Next");
}

TEST_F(ChartFiles, LabelsOf16BitTextAreConverted)
{
    WriteDocument([](DRIFF& riff) {
        WriteInt(riff, "rows", 2);
        WriteInt(riff, "cols", 1);
        riff.OpenNewBlock("data", MMIO_CREATELIST);
        // The block holds six 16-bit units, low byte first: N, é, zero, S, zero and one of filler.
        // Read as single bytes, the zero after N would end the first label at once.
        const uint8_t labels[] = { 'N', 0, 0xE9, 0, 0, 0, 'S', 0, 0, 0, 0, 0 }; // "Né", "S", filler
        riff.MakeBlock("labl", labels, sizeof labels);
        riff.CloseBlock();
    });
    DChart chart;
    // The extra argument 1 is what makes this read take the labels as 16-bit text. The other reads
    // leave it out.
    ReadDocument([&](DRIFF& riff) { chart.Open(riff); }, 1);
    ASSERT_EQ(chart.m_Data.m_RowLabels.size(), 2u);
    EXPECT_STREQ(chart.m_Data.m_RowLabels[0], "N\xE9");
    EXPECT_STREQ(chart.m_Data.m_RowLabels[1], "S");
}

// A refusal is complete: Open answers 0 and the chart keeps its type, table and settings, even
// those that were readable in the file.
TEST_F(ChartFiles, ChartsWithUnknownTypesOrUnboundedCountsAreRefused)
{
    const struct {
        const char* what;
        int type;
        int rows;
        int cols;
    } cases[] = {
        { "type past the last", 4, 2, 2 },
        { "negative type", -1, 2, 2 },
        { "negative rows", 0, -5, 2 },
        { "huge columns", 0, 2, 0x7FFFFFFF },
        { "product past the limit", 0, 5000, 5000 },
    };
    // Two of the cases concern the cell count. 2 times 0x7FFFFFFF does not fit in 32 bits and
    // would wrap to -2, which a plain upper limit lets through. 5000 by 5000 has ordinary sides
    // but makes 25,000,000 cells.
    for (const auto& c : cases) {
        WriteDocument([&](DRIFF& riff) {
            WriteInt(riff, "type", c.type);
            WriteInt(riff, "rows", c.rows);
            WriteInt(riff, "cols", c.cols);
            // A valid setting beside the bad counts. If Open applied settings as it met them, the
            // chart would end with 5 here and not with its own 30.
            WriteInt(riff, "shfx", 5);
            riff.OpenNewBlock("data", MMIO_CREATELIST);
            riff.CloseBlock();
        });
        DChart chart;
        ReadDocument([&](DRIFF& riff) {
            EXPECT_EQ(chart.Open(riff), 0) << c.what;
            DWORD size = 0;
            EXPECT_EQ(riff.FindBlock("type", &size), BIO_DATA) << c.what; // still at the chart's level
            riff.ExitFromBlock();
        });
        EXPECT_EQ(chart.m_Data.rows, 4) << c.what;
        EXPECT_EQ(chart.m_Data.shfx, 30) << c.what;
        EXPECT_EQ(chart.m_Type, CT_BAR) << c.what;
    }
}

TEST_F(ChartFiles, EnumeratedSettingsAreHeldToTheirRanges)
{
    // A value outside its range goes to the nearest limit and the chart still opens: 1999 becomes
    // 1102, and -4 becomes 0. This differs from the type and the counts, where a bad value refuses
    // the whole chart.
    WriteDocument([](DRIFF& riff) {
        WriteInt(riff, "grtp", 1999);
        WriteInt(riff, "tgrx", 9);
        WriteInt(riff, "serf", -4);
        WriteInt(riff, "b3dt", 40);
        WriteInt(riff, "shfy", 250);
        riff.OpenNewBlock("data", MMIO_CREATELIST);
        // One series record is 28 bytes, with nSign at offset 4 and nFitAxis at offset 12. The fit
        // axis has 1 as its lowest value, so the stored 0 is raised to 1, while nSign 99 comes
        // down to 7.
        uint8_t series[28] = {};
        kernel::StoreLE(series + 4, uint32_t { 99 }); // nSign
        kernel::StoreLE(series + 12, uint32_t { 0 }); // nFitAxis
        riff.MakeBlock("dser", series, sizeof series);
        riff.CloseBlock();
    });
    DChart chart;
    ReadDocument([&](DRIFF& riff) { EXPECT_EQ(chart.Open(riff), 1); });
    const ChartData& data = chart.m_Data;
    EXPECT_EQ(data.grtp, 1102);
    EXPECT_EQ(data.tgrx, 3);
    EXPECT_EQ(data.serf, 0);
    EXPECT_EQ(data.b3dt, 11);
    EXPECT_EQ(data.shfy, 100);
    EXPECT_EQ(data.m_Series[0].nSign, 7);
    EXPECT_EQ(data.m_Series[0].nFitAxis, 1);
}

TEST_F(ChartFiles, NumbersThatAreNotFiniteAreCleared)
{
    WriteDocument([](DRIFF& riff) {
        WriteInt(riff, "rows", 1);
        WriteInt(riff, "cols", 2);
        WriteInt(riff, "y1bs", 1);
        uint8_t step[8];
        kernel::StoreLE(step, std::bit_cast<uint64_t>(std::numeric_limits<double>::infinity()));
        riff.MakeBlock("y1fs", step, sizeof step);
        riff.OpenNewBlock("data", MMIO_CREATELIST);
        uint8_t values[16];
        // NaN goes into the first cell and an ordinary number into the second, to show that
        // clearing one value leaves its neighbour alone.
        kernel::StoreLE(values, std::bit_cast<uint64_t>(std::numeric_limits<double>::quiet_NaN()));
        kernel::StoreLE(values + 8, std::bit_cast<uint64_t>(-2.5));
        riff.MakeBlock("dmem", values, sizeof values);
        riff.CloseBlock();
    });
    DChart chart;
    ReadDocument([&](DRIFF& riff) { EXPECT_EQ(chart.Open(riff), 1); });
    EXPECT_EQ(chart.m_Data.GetData(0, 0), 0.0);
    EXPECT_EQ(chart.m_Data.GetData(0, 1), -2.5);
    // The flag was stored as 1 but is cleared together with the infinite step. Left on, it would
    // tell the chart to use a fixed step of 0.
    EXPECT_EQ(chart.m_Data.y1bs, 0);
    EXPECT_EQ(chart.m_Data.y1fs, 0.0);
}

TEST_F(ChartFiles, HighLowRecordTravelsFromTheEngine)
{
    DChart chart(CT_HILO);
    // The record is filled in the engine and m_Data is left alone, so Save has to collect it from
    // m_pHiLo.
    chart.m_pHiLo->m_pRecord->bShowDepth = 1;
    chart.m_pHiLo->m_pRecord->fMax = 12.5f;
    chart.m_pHiLo->m_pRecord->hFontX = 0x1234;
    std::strcpy(chart.m_pHiLo->m_pRecord->szFace, "Times New Roman");
    WriteDocument([&](DRIFF& riff) { EXPECT_EQ(chart.Save(riff, 0), 1); });

    DChart back;
    ReadDocument([&](DRIFF& riff) { EXPECT_EQ(back.Open(riff), 1); });
    ASSERT_TRUE(back.m_pHiLo);
    // Both copies are checked, the model's and the engine's. hFontX is the one field here that
    // must not come back as it was set: 0x1234 goes in and 0 comes out, while the font's name in
    // szFace is kept.
    for (const HILOSTRUCT* record : { &back.m_Data.m_HiLoSettings, back.m_pHiLo->m_pRecord.get() }) {
        EXPECT_EQ(record->bShowDepth, 1);
        EXPECT_EQ(record->fMax, 12.5f);
        EXPECT_EQ(record->hFontX, 0u);
        EXPECT_STREQ(record->szFace, "Times New Roman");
    }
}

TEST_F(ChartFiles, FailedWritesAreReported)
{
    DChart chart;
    // From the first write on, or one write among the table's blocks late in the chart.
    for (bool persistent : { true, false }) {
        WriteDocument([&](DRIFF& riff) {
            // Declared inside the lambda so that the injected failure is tied to the call of Save
            // and not to the whole test.
            kernel::ScopedFaults faults;
            if (persistent)
                kernel::InjectPersistentFault(kernel::Fault::FileWrite);
            else
                kernel::InjectFault(kernel::Fault::FileWrite, 150);
            // A single failed write must be remembered to the end. The writes after it succeed, so
            // a result taken from the last write would report 1.
            EXPECT_EQ(chart.Save(riff, 0), 0) << persistent;
            if (!persistent) {
                // The lists begun are closed: the chart's level is current again.
                DWORD size = 0;
                EXPECT_EQ(riff.FindBlock("type", &size), BIO_DATA);
                riff.ExitFromBlock();
            }
        });
    }
}

} // namespace
