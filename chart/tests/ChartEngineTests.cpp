// The engine data: defaults, value and label access, failed allocations, and the shared helpers.
#include <jvchart/ChartEngine.h>
#include <jvchart/ChartHelpers.h>
#include <jvchart/LineChart.h>

#include <pravane/kernel/Faults.h>
#include <pravane/kernel/Guards.h>
#include <testkit/UiLog.h>
#include <windows.h>

#undef MessageBox // the ANSI alias hides the log's event kind of that name

#include <gtest/gtest.h>

#include "EngineLabels.h"

#include <string>

namespace {

TEST(ChartEngine, NewEngineHoldsItsOwnSampleChart)
{
    const ChartEngine engine;
    const CHARTSETTINGS& settings = *engine.m_pSettings;
    EXPECT_EQ(settings.shfx, 30);
    EXPECT_EQ(settings.shfy, 20);
    EXPECT_EQ(settings.bwdt, 50);
    EXPECT_EQ(settings.grtp, 1102);
    EXPECT_EQ(settings.crBackground, 0x0000FFFFu);
    EXPECT_EQ(settings.tgrk, 3);
    EXPECT_EQ(settings.tgrx, 3);
    EXPECT_EQ(settings.tgy2, 0);
    EXPECT_EQ(settings.serf, 3);
    EXPECT_EQ(settings.vy1f, 3);
    EXPECT_EQ(settings.vy2f, 0);
    EXPECT_EQ(settings.xtic + settings.y1tc + settings.y2tc, 3);
    EXPECT_EQ(engine.m_pSize->nCols, 4);
    EXPECT_EQ(engine.m_pSize->nRows, 4);

    const double values[4][4] = { { 5, 22, 6, 14 }, { 12, 7, 3, 12 }, { 24, 16, 15, 22 }, { 13, 3, 4.2, 3 } };
    const COLORREF colors[] = { 0x000080, 0x008000, 0x008080, 0x800000 };
    for (int s = 1; s <= 4; ++s) {
        for (int c = 1; c <= 4; ++c)
            EXPECT_DOUBLE_EQ(engine.GetValue(s, c), values[s - 1][c - 1]);
        EXPECT_EQ(engine.GetColor(s), colors[s - 1]);
        EXPECT_EQ(SeriesLabel(engine, s), " ");
        EXPECT_EQ(CategoryLabel(engine, s), " ");
    }
}

TEST(ChartEngine, ValuesAreKeptSeriesAfterSeriesAndZeroReadsAsAThousandth)
{
    ChartEngine engine;
    engine.SetValue(2, 3, 0.0);
    engine.SetValue(3, 1, -7.5);
    EXPECT_EQ(engine.GetValue(2, 3), 0.001);
    EXPECT_EQ(engine.GetValue(3, 1), -7.5);
    {
        kernel::GlobalLockGuard lock(engine.m_pSize->hValues);
        EXPECT_EQ(lock.As<double>()[(3 - 1) * 4 + (1 - 1)], -7.5);
    }
    // Places outside the table are neither read nor written.
    for (auto [series, category] : { std::pair { 0, 1 }, { 5, 1 }, { 1, 0 }, { 1, 5 } }) {
        engine.SetValue(series, category, 9.0);
        EXPECT_EQ(engine.GetValue(series, category), 0.001);
    }
}

TEST(ChartEngine, LabelsAreCutToTheirSlot)
{
    ChartEngine engine;
    const std::string exact(25, 'x');
    const std::string longer = std::string(25, 'y') + "overflow";
    engine.SetSeriesLabel(1, exact.c_str());
    engine.SetSeriesLabel(2, longer.c_str());
    engine.SetCategoryLabel(4, longer.c_str());
    engine.SetCategoryLabel(3, nullptr);
    EXPECT_EQ(SeriesLabel(engine, 1), exact);
    EXPECT_EQ(SeriesLabel(engine, 2), std::string(25, 'y'));
    EXPECT_EQ(CategoryLabel(engine, 4), std::string(25, 'y'));
    EXPECT_EQ(CategoryLabel(engine, 3), "");
    EXPECT_EQ(SeriesLabel(engine, 5), ""); // no such series
    // The neighbouring slot is untouched by a long label.
    EXPECT_EQ(SeriesLabel(engine, 3), " ");
}

TEST(ChartEngine, FailedAllocationReportsAndLeavesNoBlocks)
{
    ChartEngine engine;
    testkit::ClearUiLog();
    {
        kernel::ScopedFaults faults;
        kernel::InjectFault(kernel::Fault::GlobalAlloc, 3);
        engine.FreeBlocks();
        EXPECT_EQ(engine.AllocBlocks(), 0);
    }
    const auto boxes = testkit::UiLogOf(testkit::UiEventKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Not enough memory");
    EXPECT_EQ(boxes[0].caption, "ERROR");
    EXPECT_EQ(engine.m_hSeries, nullptr);
    EXPECT_EQ(engine.m_pSize->hValues, nullptr);
    EXPECT_EQ(engine.m_pSize->hRowLabels, nullptr);
    EXPECT_EQ(engine.m_pSize->hColLabels, nullptr);
    EXPECT_EQ(engine.m_pSettings->hColors, nullptr);
    EXPECT_EQ(engine.GetValue(1, 1), 0.001);

    // Counts past the chart limits are refused the same way instead of overflowing the sizes.
    testkit::ClearUiLog();
    const std::pair<int, int> counts[] = { { -1, 4 }, { 4, -1 }, { 10001, 1 }, { 5000, 5000 } };
    for (auto [rows, cols] : counts) {
        engine.m_pSize->nRows = rows;
        engine.m_pSize->nCols = cols;
        EXPECT_EQ(engine.AllocBlocks(), 0) << rows << " x " << cols;
    }
    EXPECT_EQ(testkit::UiLogOf(testkit::UiEventKind::MessageBox).size(), std::size(counts));

    engine.m_pSize->nRows = 0;
    engine.m_pSize->nCols = 0;
    EXPECT_EQ(engine.AllocBlocks(), 1);
    EXPECT_EQ(GlobalSize(engine.m_pSize->hValues), 0u);
}

TEST(ChartEngine, AssignmentDuplicatesTheBlocks)
{
    ChartEngine source;
    source.SetValue(1, 1, 3.25);
    source.SetSeriesLabel(2, "North");
    source.m_pSettings->grtp = 1105;
    ChartEngine target;
    target = source;
    EXPECT_NE(target.m_pSize->hValues, source.m_pSize->hValues);
    EXPECT_NE(target.m_pSettings->hColors, source.m_pSettings->hColors);
    EXPECT_EQ(target.GetValue(1, 1), 3.25);
    EXPECT_EQ(SeriesLabel(target, 2), "North");
    EXPECT_EQ(target.m_pSettings->grtp, 1105);
    source.SetValue(1, 1, 8.0);
    EXPECT_EQ(target.GetValue(1, 1), 3.25);
}

TEST(ChartHelpers, ColourShadesRoundAndCap)
{
    EXPECT_EQ(LineChart::LC_GetColorShade(0x00204080, 150), 0x003060C0u);
    EXPECT_EQ(LineChart::LC_GetColorShade(0x00204080, 250), 0x0050A0FFu);
    EXPECT_EQ(LineChart::LC_GetColorShade(0xFF204080, 100), 0x00204080u);
    EXPECT_EQ(LineChart::LC_GetColorShade(0x00FFFFFF, 85), 0x00D9D9D9u);
    EXPECT_EQ(LineChart::LC_GetColorShade(0x00FFFFFF, 0), 0u);
}

TEST(ChartHelpers, GlobalAllocAsksOnFailureAndReleaseUnlocksFirst)
{
    testkit::ClearUiLog();
    {
        kernel::ScopedFaults faults;
        kernel::InjectFault(kernel::Fault::GlobalAlloc);
        // Headless, the box takes its default answer, Abort: no retry.
        EXPECT_EQ(KU_GlobalAlloc(GHND, 16), nullptr);
    }
    const auto boxes = testkit::UiLogOf(testkit::UiEventKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].value & MB_TYPEMASK, static_cast<ULONG_PTR>(MB_ABORTRETRYIGNORE));

    HGLOBAL block = KU_GlobalAlloc(GHND, 16);
    ASSERT_NE(block, nullptr);
    GlobalLock(block);
    GlobalLock(block);
    EXPECT_EQ(KU_GlobalRelease(block), nullptr);
}

TEST(ChartHelpers, FontsTakeTheirStyleBits)
{
    const struct {
        BYTE style;
        LONG weight;
        BYTE italic;
        BYTE underline;
    } cases[] = { { 0, FW_NORMAL, 0, 0 }, { 1, FW_BOLD, 0, 0 }, { 2, FW_NORMAL, 1, 0 },
        { 4, FW_NORMAL, 0, 1 }, { 7, FW_BOLD, 1, 1 } };
    for (const auto& c : cases) {
        HFONT font = KU_CreateFont("Times New Roman", 0x55, c.style, 20, 8);
        ASSERT_NE(font, nullptr);
        LOGFONTA logfont {};
        ASSERT_EQ(GetObjectA(font, sizeof logfont, &logfont), static_cast<int>(sizeof logfont));
        EXPECT_EQ(logfont.lfHeight, 20);
        EXPECT_EQ(logfont.lfWidth, 8);
        EXPECT_EQ(logfont.lfWeight, c.weight) << int(c.style);
        EXPECT_EQ(logfont.lfItalic, c.italic) << int(c.style);
        EXPECT_EQ(logfont.lfUnderline, c.underline) << int(c.style);
        EXPECT_EQ(logfont.lfCharSet, 0);
        EXPECT_STREQ(logfont.lfFaceName, "Times New Roman");
        DeleteObject(font);
    }
}

} // namespace
