// The chart model: defaults and sample data, resizing, copying, and the pie parts of a new model.
#include <jvchart/ChartData.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(ChartData, NewModelHoldsTheSampleChart)
{
    const ChartData data;
    EXPECT_EQ(data.type, CT_BAR);
    ASSERT_EQ(data.rows, 4);
    ASSERT_EQ(data.cols, 4);
    // Columns are series and rows are categories: m_ColLabels names the series, m_RowLabels the
    // categories.
    const char* const series[] = { "Z1", "Z2", "Z3", "Z4" };
    const char* const categories[] = { "A", "B", "C", "D" };
    // COLORREF keeps red in the lowest byte, so these are red, green, blue and yellow.
    const COLORREF colors[] = { 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(std::string(data.m_ColLabels[i]), series[i]);
        EXPECT_EQ(std::string(data.m_RowLabels[i]), categories[i]);
        EXPECT_EQ(static_cast<COLORREF>(data.m_Colors[i]), colors[i]) << i;
        const DATASERIES& record = data.m_Series[i];
        EXPECT_EQ(record.nCurve, 0);
        EXPECT_EQ(record.nFitResult, 1);
        EXPECT_EQ(record.nFitAxis, 1);
        EXPECT_EQ(record.nLineWidth, 2);
        EXPECT_EQ(record.nSign, 1);
        EXPECT_EQ(record.nSeries, 0);
    }
    // GetData takes the category first and the series second. The values lie category by category,
    // so (1, 0) is m_Values[4] and (0, 3) is m_Values[3].
    EXPECT_DOUBLE_EQ(data.GetData(0, 0), 12.3);
    EXPECT_DOUBLE_EQ(data.GetData(1, 0), 1.5);
    EXPECT_DOUBLE_EQ(data.GetData(0, 3), 9.4);
    EXPECT_DOUBLE_EQ(data.GetData(3, 3), 17.3);
    // White with a high byte of 0xFF, the mark of a transparent background.
    EXPECT_EQ(static_cast<COLORREF>(data.m_Background), 0xFFFFFFu);
    EXPECT_EQ(data.m_Background.m_nIndex, 124);

    EXPECT_EQ(data.shfx, 30);
    EXPECT_EQ(data.shfy, 80);
    EXPECT_EQ(data.bwdt, 50);
    EXPECT_EQ(data.grtp, 0);
    EXPECT_EQ(data.b3dt, 0);
    for (int grid : { data.tgrk, data.tgrx, data.tgy2 })
        EXPECT_EQ(grid, 3);
    for (int size : { data.serf, data.vy1f, data.vy2f })
        EXPECT_EQ(size, 2);
    for (int ticks : { data.xtic, data.y1tc, data.y2tc })
        EXPECT_EQ(ticks, 1);
    for (int minor : { data.xmnr, data.y1mn, data.y2mn, data.horz, data.simm })
        EXPECT_EQ(minor, 0);
    // kAxisPairs holds pointers to members, so the loop reaches each flag and its value through
    // the table, and a failure prints the name of the member concerned.
    for (const jvchart::AxisPairMember& pair : jvchart::kAxisPairs) {
        EXPECT_EQ(data.*pair.flag, 0) << pair.flagName;
        EXPECT_EQ(data.*pair.value, 0.0) << pair.valueName;
    }
    const HILOSTRUCT zero {};
    // Comparing the bytes covers the whole record, so a field added to it later is checked too.
    EXPECT_EQ(std::memcmp(&data.m_HiLoSettings, &zero, sizeof zero), 0);
}

TEST(ChartData, NewModelHasTheDefaultPieRecords)
{
    const ChartData data;
    const tagDATALIST& pie = data.m_PieSettings;
    EXPECT_EQ(pie.bTurn45, 1);
    EXPECT_EQ(pie.nLineReserved, 12);
    // The shift binds tighter than the or, so both the high and the low word hold 4, which is
    // 0x00040004.
    EXPECT_EQ(pie.nShape, 4 << 16 | 4);
    // The rows refer to the records inside `data` and copy nothing; only the text index, the
    // colour and the style differ between the three.
    const struct {
        const tagTEXT& text;
        int textIndex;
        COLORREF color;
        int style;
    } defaults[] = {
        { pie.tTitleDefault, 9, 0x008080, 2 },
        { pie.tLabelDefault, 9, 0x008080, 0 },
        { pie.tValueDefault, 12, 0x000000, 0 },
    };
    for (const auto& expected : defaults) {
        EXPECT_EQ(expected.text.nInsetIndex, -1);
        EXPECT_EQ(expected.text.nFrameIndex, -1);
        EXPECT_EQ(expected.text.nFillIndex, -1);
        EXPECT_EQ(expected.text.crFill, 0xFFFFFFFFu);
        EXPECT_STREQ(expected.text.szFace, "Times New Roman");
        EXPECT_EQ(expected.text.nTextIndex, expected.textIndex);
        EXPECT_EQ(expected.text.crText, expected.color);
        EXPECT_EQ(expected.text.bStyle, expected.style);
    }

    // Sixteen sectors are four pies of four, one for each value of the 4 x 4 table.
    ASSERT_EQ(data.m_nPies, 4);
    ASSERT_EQ(data.m_nSectors, 16);
    ASSERT_EQ(data.m_Pies.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const PIESTRUCT& p = data.m_Pies[i];
        // Keys count from 1 while the vector counts from 0, and so do the sector numbers below.
        EXPECT_EQ(p.nKey, i + 1);
        EXPECT_EQ(p.nRadius, 4286);
        EXPECT_EQ(p.nThickness, 857);
        EXPECT_EQ(p.nTiltH, 50);
        EXPECT_EQ(p.nReserved5, 5);
        EXPECT_EQ(p.bShowPercent, 1);
        EXPECT_EQ(p.bShowValue, 0);
    }

    // Sixty-four sector records, of which the first sixteen take the values in row order.
    ASSERT_EQ(data.m_Sectors.size(), 64u);
    // Palette entries in sector order, each of the sixteen used once. The third sector, i = 2,
    // takes entry 8, so both its index and its colour must come from kPiePalette[8].
    const int colorOrder[] = { 0, 1, 8, 3, 5, 10, 7, 2, 6, 11, 4, 9, 12, 13, 14, 15 };
    for (int i = 0; i < 16; ++i) {
        const SECTORSTRUCT& s = data.m_Sectors[i];
        EXPECT_EQ(s.nNumber, i + 1);
        EXPECT_DOUBLE_EQ(s.dValue, data.m_Values[i]);
        EXPECT_EQ(s.nColorIndex, colorOrder[i]);
        EXPECT_EQ(s.crColor, jvchart::kPiePalette[colorOrder[i]]);
        // Each sector carries its own full copy of the default label and value text, equal byte
        // for byte to the pie's records.
        EXPECT_EQ(std::memcmp(&s.tLabel, &pie.tLabelDefault, sizeof(tagTEXT)), 0);
        EXPECT_EQ(std::memcmp(&s.tValue, &pie.tValueDefault, sizeof(tagTEXT)), 0);
    }
    const SECTORSTRUCT zero {};
    // The first record past the sixteen in use must be all zero; m_nSectors, not the size of the
    // vector, tells how many count.
    EXPECT_EQ(std::memcmp(&data.m_Sectors[16], &zero, sizeof zero), 0);
}

// ResizeData changes only the length of m_Values. It neither moves values to new places nor
// touches rows and cols, so a caller has to set the counts itself.
TEST(ChartData, ResizeKeepsStorageOrderAndCounts)
{
    ChartData data;
    data.ResizeData(2, 3);
    ASSERT_EQ(data.m_Values.size(), 6u);
    // The first six in storage order: the whole first category, then two values of the second.
    // Cutting the table by rows and columns would have dropped 9.4, the fourth series.
    const double firstSix[] = { 12.3, 10.8, 9.5, 9.4, 1.5, 8.7 };
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(data.m_Values[i], firstSix[i]);
    EXPECT_EQ(data.rows, 4);
    EXPECT_EQ(data.cols, 4);
    // The table is now shorter than the counts say: places past it neither read nor write.
    data.SetData(3, 3, 99.0);
    // With four columns, (3, 3) is place 15 of a table that now holds 6. The write of 99 was
    // dropped and the read gives 0.
    EXPECT_EQ(data.GetData(3, 3), 0.0);
    EXPECT_EQ(data.GetData(-1, 0), 0.0);
    // A negative count empties the table instead of turning into a huge unsigned size.
    data.ResizeData(-3, 4);
    EXPECT_TRUE(data.m_Values.empty());
}

TEST(ChartData, AssignmentCopiesEveryMember)
{
    // Each value set here differs from that of a new model, so a member the assignment left out
    // would show its default in the target.
    ChartData source;
    source.type = CT_LINE;
    source.grtp = 2;
    source.b3dt = 7;
    source.tgrx = 1;
    source.vy2f = 0;
    source.y2tc = 0;
    source.horz = 1;
    source.y1bx = 1;
    source.y1fx = 42.5;
    source.m_Background = DColorItem(0, 0, 128);
    source.m_RowLabels[2] = "Third";
    source.m_Series[1].nSign = 6;
    source.m_HiLoSettings.bShowDepth = 1;
    // The vector is shortened while m_nPies stays as it was, so the copy has to follow the
    // vector's own size.
    source.m_Pies.resize(2);
    source.m_Sectors[3].nHeight = 77;
    source.SetData(2, 1, -4.0);

    ChartData target;
    // A count that disagrees with the source, to show that the assignment replaces the target's
    // counts and does not size by the old ones.
    target.rows = 1;
    target = source;
    EXPECT_EQ(target.type, CT_LINE);
    EXPECT_EQ(target.grtp, 2);
    EXPECT_EQ(target.b3dt, 7);
    EXPECT_EQ(target.tgrx, 1);
    EXPECT_EQ(target.vy2f, 0);
    EXPECT_EQ(target.y2tc, 0);
    EXPECT_EQ(target.horz, 1);
    EXPECT_EQ(target.y1bx, 1);
    EXPECT_EQ(target.y1fx, 42.5);
    EXPECT_TRUE(target.m_Background == source.m_Background);
    EXPECT_EQ(std::string(target.m_RowLabels[2]), "Third");
    EXPECT_EQ(target.m_Series[1].nSign, 6);
    EXPECT_EQ(target.m_HiLoSettings.bShowDepth, 1);
    EXPECT_EQ(target.GetData(2, 1), -4.0);
    ASSERT_EQ(target.m_Pies.size(), 2u);
    // The sizes must agree before the bytes are compared, because memcmp reads the source's length
    // from both vectors.
    ASSERT_EQ(target.m_Sectors.size(), source.m_Sectors.size());
    EXPECT_EQ(std::memcmp(target.m_Sectors.data(), source.m_Sectors.data(),
                  source.m_Sectors.size() * sizeof(SECTORSTRUCT)),
        0);
    EXPECT_EQ(std::memcmp(&target.m_PieSettings, &source.m_PieSettings, sizeof(tagDATALIST)), 0);
}

// Assignment repairs a source whose vectors are shorter than its counts: the target gets full 4 x
// 4 storage with the missing places filled in.
TEST(ChartData, AssignmentSizesTheTableToTheCountsOfAnOutOfStepSource)
{
    ChartData source;
    source.ResizeData(1, 2); // two values for a 4 x 4 chart
    source.m_Series.resize(1);
    ChartData target;
    target = source;
    ASSERT_EQ(target.m_Values.size(), 16u);
    EXPECT_DOUBLE_EQ(target.GetData(0, 1), 10.8);
    // The target held 17.3 here as a new model, so 0 shows that its old value was cleared and not
    // left standing.
    EXPECT_EQ(target.GetData(3, 3), 0.0);
    ASSERT_EQ(target.m_Series.size(), 4u);
    // The added records are default series records and not zeroed ones, whose nFitResult would be
    // 0.
    EXPECT_EQ(target.m_Series[3].nFitResult, 1);
}

// SeriesColor checks its index against m_Colors, which may be shorter than cols: with two colours
// left, series 1 keeps its green and series 3 gets a default item instead of a read past the end.
TEST(ChartData, MissingSeriesColourIsTheDefaultItem)
{
    ChartData data;
    data.m_Colors.resize(2);
    EXPECT_EQ(static_cast<COLORREF>(data.SeriesColor(1)), 0x00FF00u);
    EXPECT_TRUE(data.SeriesColor(3) == DColorItem());
}

} // namespace
