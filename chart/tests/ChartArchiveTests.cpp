// The archive form of a chart: its byte order, round trips, the members it does not carry, and
// refused or cut-short archives.
#include <jvchart/Chart.h>

#include "ChartArchiveFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using charttest::LoadArchive;
using charttest::StoreArchive;

TEST(ChartArchive, StoresSettingsThenTableColoursLabelsAndSeries)
{
    DChart chart;
    chart.m_Data.rows = 1;
    chart.m_Data.cols = 1;
    chart.m_Data.ResizeData(1, 1);
    chart.m_Data.m_RowLabels = { "A" };
    chart.m_Data.m_ColLabels = { "Z1" };
    chart.m_Data.m_Background.m_strLibrary = "Web";
    chart.UpdateChartData();
    const std::string bytes = StoreArchive(chart);

    // type, cols, rows, shfx, shfy, bwdt; background colour, name, index.
    const std::string head = std::string("\0\0\0\0\1\0\0\0\1\0\0\0\x1e\0\0\0\x50\0\0\0\x32\0\0\0", 24)
        + std::string("\xFF\xFF\xFF\0\3Web\x7C\0\0\0", 12);
    // The lengths 24 and 12 are passed because the text holds zero bytes, which would otherwise
    // end it early. In the colour, a length byte 3 stands before "Web", and the index 0x7C follows
    // in four bytes.
    EXPECT_EQ(bytes.substr(0, head.size()), head);
    // 13 settings, 9 pairs of 12 bytes, one value, a colour (4 + 8 + 4), two labels, one series.
    const size_t size = head.size() + 13 * 4 + 9 * 12 + 8 + (4 + 8 + 4) + (1 + 2) + (1 + 1) + 28;
    // The sum comes to 253 bytes. It is an ASSERT because the next check cuts at offset 253 - 28 -
    // 5 = 220, and substr throws when the text is shorter than that.
    ASSERT_EQ(bytes.size(), size);
    EXPECT_EQ(bytes.substr(size - 28 - 5, 5), std::string("\2Z1\1A", 5));
}

// xtic is changed in the stored chart and y1tc in the loading one, so the test sees both a tick
// mark that travelled and one that loading reset.
TEST(ChartArchive, RoundTripKeepsTheTickMarksItDoesNotCarry)
{
    DChart chart(CT_LINE);
    chart.m_Data.grtp = 2;
    chart.m_Data.xtic = 0;
    chart.m_Data.y2bi = 1;
    chart.m_Data.y2fi = -3.5;
    chart.m_Data.SetData(2, 3, 41.0);
    chart.m_Data.m_RowLabels[1] = "Second";
    chart.m_Data.m_Series[2].nCurve = 5;
    chart.m_Data.m_Colors[0].m_strLibrary = "Mine";
    chart.UpdateChartData();
    const std::string bytes = StoreArchive(chart);

    // The target starts as a bar chart, so m_pLine can answer below only after loading has
    // switched the engine.
    DChart back;
    back.m_Data.y1tc = 0;
    ASSERT_TRUE(LoadArchive(back, bytes));
    EXPECT_EQ(back.m_Type, CT_LINE);
    EXPECT_EQ(back.m_Data.grtp, 2);
    EXPECT_EQ(back.m_Data.xtic, 1); // as the loading chart had them
    EXPECT_EQ(back.m_Data.y1tc, 0);
    EXPECT_EQ(back.m_Data.y2fi, -3.5);
    EXPECT_EQ(back.m_Data.GetData(2, 3), 41.0);
    EXPECT_STREQ(back.m_Data.m_RowLabels[1], "Second");
    EXPECT_EQ(back.m_Data.m_Series[2].nCurve, 5);
    EXPECT_TRUE(back.m_Data.m_Colors[0] == chart.m_Data.m_Colors[0]);
    // The engine counts from 1 and takes the column first: row 2, column 3 of the table is
    // GetValue(4, 3).
    EXPECT_EQ(back.m_pLine->GetValue(4, 3), 41.0);
}

// Both edits go to the engine's record and not to m_Data, so storing has to fetch them from there.
// Loading must then fill the new engine's record and the model's copy.
TEST(ChartArchive, HighLowRecordFollowsTheSeries)
{
    DChart chart(CT_HILO);
    chart.m_pHiLo->m_pRecord->bFullRotation = 1;
    chart.m_pHiLo->m_pRecord->crColor2 = 0x123456;
    DChart back;
    ASSERT_TRUE(LoadArchive(back, StoreArchive(chart)));
    ASSERT_TRUE(back.m_pHiLo);
    EXPECT_EQ(back.m_pHiLo->m_pRecord->bFullRotation, 1);
    EXPECT_EQ(back.m_Data.m_HiLoSettings.crColor2, 0x123456u);
}

TEST(ChartArchive, RefusedOrCutShortArchivesLeaveTheChart)
{
    DChart source;
    std::string bytes = StoreArchive(source);
    // The type, column count and row count sit at bytes 0, 4 and 8. The bad row count is 0x2711,
    // or 10001. Cutting 120 bytes removes the four series of 28 bytes and the last 8 bytes of the
    // labels.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        { "type 9", std::string("\x09\0\0\0", 4) + bytes.substr(4) },
        { "negative columns", bytes.substr(0, 4) + std::string("\xFF\xFF\xFF\xFF", 4) + bytes.substr(8) },
        { "rows past the limit", bytes.substr(0, 8) + std::string("\x11\x27\0\0", 4) + bytes.substr(12) },
        { "cut in the labels", bytes.substr(0, bytes.size() - 120) },
    };
    for (const auto& c : cases) {
        DChart chart;
        // The archive holds 30 here, so 66 surviving shows that nothing was copied early. In the
        // cut archive the settings are intact and come before the break, so loading must finish
        // reading before it changes the chart.
        chart.m_Data.shfx = 66;
        EXPECT_FALSE(LoadArchive(chart, c.bytes)) << c.what;
        EXPECT_EQ(chart.m_Data.shfx, 66) << c.what;
        EXPECT_EQ(chart.m_Data.rows, 4) << c.what;
    }
}

} // namespace
