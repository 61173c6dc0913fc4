// The labels a bar chart writes, read back from the metafile it is recorded into: the value
// scale of a percent chart and of a 3D chart, and the category labels.
#include <jvchart/BarChart.h>

#include "bar/BarLayoutRects.h"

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

TEST(BarLabels, AScaleOfFractionsShowsItsStep)
{
    BarChart chart;
    Fill(chart, { 0.25, 1 });
    chart.m_pSettings->grtp = 1102;
    const std::vector<std::string> strings = Strings(TextsOf(chart));
    const std::vector<std::string> want = { "0", "0.3", "0.6", "0.9", "1.2", "North" };
    EXPECT_EQ(strings, want);
}

TEST(BarLabels, HugeValuesGetShortLabels)
{
    BarChart chart;
    Fill(chart, { 1e308, -1e308 });
    chart.m_pSettings->grtp = 1102;
    for (const std::string& text : Strings(TextsOf(chart)))
        EXPECT_LE(text.size(), 8u) << text;
}

TEST(BarLabels, CrowdedCategoriesAreThinnedNotShrunkToSpecks)
{
    BarChart chart;
    chart.m_pSize->nCols = 20;
    chart.m_pSize->nRows = 50;
    chart.FreeBlocks();
    ASSERT_EQ(chart.AllocBlocks(), 1);
    for (int c = 1; c <= 50; ++c) {
        chart.SetCategoryLabel(c, ("Category " + std::to_string(c)).c_str());
        for (int s = 1; s <= 20; ++s)
            chart.SetValue(s, c, s + c);
    }
    chart.m_pSettings->grtp = 1102;
    std::vector<WrittenText> labels;
    for (const WrittenText& t : TextsOf(chart)) {
        if (t.text.starts_with("Category"))
            labels.push_back(t);
    }
    ASSERT_GT(labels.size(), 2u);
    EXPECT_LT(labels.size(), 50u);
    EXPECT_EQ(labels[0].text, "Category 1");
    // Evenly spaced, far enough apart for a label of ten characters of a legible font.
    const int spacing = labels[1].x - labels[0].x;
    EXPECT_GE(spacing, 10 * jvchart::kLegibleLabelHeight / 2);
    for (size_t k = 1; k < labels.size(); ++k)
        EXPECT_EQ(labels[k].x - labels[k - 1].x, spacing) << k;
}

} // namespace
