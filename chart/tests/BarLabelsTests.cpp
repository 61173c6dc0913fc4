// The labels a bar chart writes, read back from the metafile it is recorded into: the value
// scale of a percent chart and of a 3D chart, and the category labels.
#include <jvchart/BarChart.h>

#include <testkit/PixelCanvas.h>
#include <win32/Gdi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct WrittenText {
    std::string text;
    int x = 0;
    int y = 0;
};

int CALLBACK CollectText(HDC, HANDLETABLE*, METARECORD* record, int, LPARAM param)
{
    if (record->rdFunction == META_TEXTOUT) {
        const WORD count = record->rdParm[0];
        const auto* bytes = reinterpret_cast<const char*>(&record->rdParm[1]);
        const WORD* after = &record->rdParm[1 + (count + 1) / 2];
        reinterpret_cast<std::vector<WrittenText>*>(param)->push_back(
            { std::string(bytes, count), static_cast<int16_t>(after[1]), static_cast<int16_t>(after[0]) });
    }
    return 1;
}

// Records the chart into a Windows metafile and returns every text it writes, in order.
std::vector<WrittenText> TextsOf(BarChart& chart)
{
    HDC recorder = CreateMetaFileA(nullptr);
    chart.DrawGraph(recorder, 0, 0, 599, 449);
    HMETAFILE metafile = CloseMetaFile(recorder);
    std::vector<WrittenText> texts;
    testkit::PixelCanvas canvas(4, 4);
    EnumMetaFile(canvas.dc(), metafile, CollectText, reinterpret_cast<LPARAM>(&texts));
    DeleteMetaFile(metafile);
    return texts;
}

std::vector<std::string> Strings(const std::vector<WrittenText>& texts)
{
    std::vector<std::string> strings;
    for (const WrittenText& t : texts)
        strings.push_back(t.text);
    return strings;
}

void Fill(BarChart& chart, std::initializer_list<double> values)
{
    chart.m_pSize->nCols = static_cast<int>(values.size());
    chart.m_pSize->nRows = 1;
    chart.FreeBlocks();
    ASSERT_EQ(chart.AllocBlocks(), 1);
    int series = 1;
    for (double value : values)
        chart.SetValue(series++, 1, value);
    chart.SetCategoryLabel(1, "North");
}

TEST(BarLabels, PercentChartsCountQuartersBothWaysFromTheBand)
{
    BarChart chart;
    Fill(chart, { 30, -10 });
    chart.m_pSettings->grtp = 1104;
    const std::vector<std::string> strings = Strings(TextsOf(chart));
    const std::vector<std::string> want
        = { "0%", "25%", "50%", "75%", "100%", "0%", "-25%", "-50%", "-75%", "-100%", "North" };
    EXPECT_EQ(strings, want);
}

TEST(BarLabels, A3DScaleHasFiveTicksUpTheSideWall)
{
    BarChart chart;
    Fill(chart, { 12, -37, 5 });
    chart.m_pSettings->grtp = 1105;
    const std::vector<WrittenText> texts = TextsOf(chart);
    const std::vector<std::string> want = { "0", "10", "20", "30", "40", "North" };
    ASSERT_EQ(Strings(texts), want);
    // Equal steps up the wall: the projection is linear along the front edge.
    const int step = texts[0].y - texts[1].y;
    EXPECT_GT(step, 10);
    for (int k = 1; k < 5; ++k)
        EXPECT_NEAR(texts[k - 1].y - texts[k].y, step, 1) << k;
}

TEST(BarLabels, NoLabelSizeWritesNoLabels)
{
    BarChart chart;
    Fill(chart, { 3, 4 });
    chart.m_pSettings->serf = 0;
    chart.m_pSettings->vy1f = 0;
    for (int kind : { 1102, 1105 }) {
        SCOPED_TRACE(kind);
        chart.m_pSettings->grtp = kind;
        EXPECT_TRUE(TextsOf(chart).empty());
    }
}

} // namespace
