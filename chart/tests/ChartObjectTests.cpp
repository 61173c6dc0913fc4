// The chart object: construction by type and model, type switching, and the copy of the model
// into the engine data.
#include <jvchart/Chart.h>

#include <pravane/kernel/Faults.h>
#include <pravane/kernel/Guards.h>
#include <testkit/UiLog.h>

#include <gtest/gtest.h>

#include "EngineLabels.h"

#include <string>

namespace {

TEST(ChartObject, DefaultChartIsTheClusteredSampleBarChart)
{
    DChart chart;
    EXPECT_EQ(chart.m_Type, CT_BAR);
    EXPECT_EQ(chart.m_Data.grtp, 1102);
    EXPECT_EQ(chart.m_bInit, 1);
    ASSERT_TRUE(chart.m_pBar);
    EXPECT_FALSE(chart.m_pLine || chart.m_pPie || chart.m_pHiLo);

    // The model counts rows and columns from 0, category after category; the engine series
    // and categories from 1, series after series.
    const ChartEngine& engine = *chart.m_pBar;
    ASSERT_EQ(engine.m_pSize->nCols, 4);
    ASSERT_EQ(engine.m_pSize->nRows, 4);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            EXPECT_DOUBLE_EQ(engine.GetValue(col + 1, row + 1), chart.m_Data.GetData(row, col));
    EXPECT_EQ(SeriesLabel(engine, 1), "Z1");
    EXPECT_EQ(SeriesLabel(engine, 4), "Z4");
    EXPECT_EQ(CategoryLabel(engine, 2), "B");
    EXPECT_EQ(engine.GetColor(4), 0x00FFFFu);
    const CHARTSETTINGS& settings = *engine.m_pSettings;
    EXPECT_EQ(settings.crBackground, 0xFFFFFFu);
    EXPECT_EQ(settings.grtp, 1102);
    EXPECT_EQ(settings.shfy, 80);
    EXPECT_EQ(settings.vy1f, 2);
    EXPECT_EQ(settings.tgy2, 3);
    kernel::GlobalLockGuard lock(engine.m_hSeries);
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock.As<DATASERIES>()[2].nLineWidth, 2);
    EXPECT_EQ(lock.As<DATASERIES>()[2].nFitResult, 1);
}

TEST(ChartObject, ConstructionByTypeSetsTheFirstSubtype)
{
    const struct {
        DCHARTTYPE type;
        int grtp;
    } cases[] = { { CT_BAR, 1102 }, { CT_LINE, 0 }, { CT_PIE, 3 }, { CT_HILO, 0 } };
    for (const auto& c : cases) {
        DChart chart(c.type);
        EXPECT_EQ(chart.m_Type, c.type);
        EXPECT_EQ(chart.m_Data.type, c.type);
        EXPECT_EQ(chart.m_Data.grtp, c.grtp);
        EXPECT_EQ(chart.Engine().m_pSettings->grtp, c.grtp);
        EXPECT_EQ(chart.Engine().m_pSize->nCols, 4);
    }
}

TEST(ChartObject, ConstructionFromAModelKeepsItsSubtype)
{
    ChartData data;
    data.type = CT_LINE;
    data.grtp = 2;
    data.b3dt = 4;
    data.m_HiLoSettings.bFlat = 1;
    DChart line(&data);
    EXPECT_EQ(line.m_Type, CT_LINE);
    ASSERT_TRUE(line.m_pLine);
    EXPECT_EQ(line.m_pLine->m_pSettings->grtp, 2);
    EXPECT_EQ(line.m_pLine->m_pSettings->b3dt, 0); // the solid goes over with the 3D subtype only

    data.type = CT_HILO;
    DChart hilo(&data);
    ASSERT_TRUE(hilo.m_pHiLo);
    EXPECT_EQ(hilo.m_pHiLo->m_pRecord->bFlat, 1);

    // A type that names no engine gives a bar chart rather than a chart without an engine.
    data.type = static_cast<DCHARTTYPE>(7);
    DChart unknown(&data);
    EXPECT_EQ(unknown.m_Type, CT_BAR);
    EXPECT_EQ(unknown.m_Data.type, CT_BAR);
    EXPECT_TRUE(unknown.m_pBar);
}

TEST(ChartObject, SetChartReplacesTheEngineOnlyForAnotherType)
{
    DChart chart;
    const BarChart* bar = chart.m_pBar.get();
    chart.SetChart(CT_BAR);
    EXPECT_EQ(chart.m_pBar.get(), bar);
    chart.SetChart(static_cast<DCHARTTYPE>(-1));
    EXPECT_EQ(chart.m_pBar.get(), bar);

    chart.m_Data.SetData(1, 2, 55.0);
    chart.SetChart(CT_PIE);
    EXPECT_FALSE(chart.m_pBar);
    ASSERT_TRUE(chart.m_pPie);
    EXPECT_EQ(chart.m_Data.type, CT_PIE);
    EXPECT_EQ(chart.m_Data.grtp, 1102); // the subtype is the caller's to set
    EXPECT_EQ(chart.m_pPie->GetValue(3, 2), 55.0);

    // A type asked for through the model takes effect at the next update.
    chart.m_Data.type = CT_HILO;
    chart.UpdateChartData();
    EXPECT_EQ(chart.m_Type, CT_HILO);
    EXPECT_TRUE(chart.m_pHiLo);
    EXPECT_FALSE(chart.m_pPie);
}

TEST(ChartObject, UpdateCopiesValuesLabelsColoursAndSeriesRecords)
{
    DChart chart;
    ChartData& data = chart.m_Data;
    data.SetData(0, 0, 0.0);
    data.SetData(3, 1, -2.5);
    data.m_RowLabels[0] = "A label longer than twenty-five characters";
    data.m_Series[3].nCurve = 2;
    data.m_Series[3].bTall = 1;
    data.m_Series[3].nSeries = 9; // a working field: the engine's copy keeps 0
    data.m_Colors.resize(3); // fewer items than series
    data.grtp = 1105;
    data.b3dt = 9;
    data.y2bx = 1;
    data.y2fx = 120.0;
    chart.UpdateChartData();

    const ChartEngine& engine = *chart.m_pBar;
    EXPECT_EQ(engine.GetValue(1, 1), 0.001);
    EXPECT_EQ(engine.GetValue(2, 4), -2.5);
    EXPECT_EQ(CategoryLabel(engine, 1), "A label longer than twent");
    EXPECT_EQ(engine.GetColor(4), 0u); // the default colour item
    EXPECT_EQ(engine.m_pSettings->b3dt, 9);
    EXPECT_EQ(engine.m_pSettings->y2bx, 1);
    EXPECT_EQ(engine.m_pSettings->y2fx, 120.0);
    kernel::GlobalLockGuard lock(engine.m_hSeries);
    ASSERT_TRUE(lock);
    const DATASERIES& record = lock.As<DATASERIES>()[3];
    EXPECT_EQ(record.nCurve, 2);
    EXPECT_EQ(record.bTall, 1);
    EXPECT_EQ(record.nSeries, 0);
}

TEST(ChartObject, EmptyModelGivesEmptyBlocks)
{
    DChart chart;
    chart.m_Data.rows = 0;
    chart.m_Data.cols = 0;
    chart.m_Data.ResizeData(0, 0);
    chart.UpdateChartData();
    EXPECT_EQ(chart.IsEmpty(), 1);
    EXPECT_EQ(GlobalSize(chart.m_pBar->m_pSize->hValues), 0u);
    EXPECT_EQ(GlobalSize(chart.m_pBar->m_hSeries), 0u);
    EXPECT_EQ(DChart().IsEmpty(), 0);
}

TEST(ChartObject, UpdateWithoutBlocksCopiesNothing)
{
    DChart chart;
    testkit::ClearUiLog();
    {
        kernel::ScopedFaults faults;
        kernel::InjectPersistentFault(kernel::Fault::GlobalAlloc);
        chart.UpdateChartData();
    }
    EXPECT_EQ(testkit::UiLogOf(testkit::UiEventKind::MessageBox).size(), 1u);
    EXPECT_EQ(chart.m_pBar->m_pSize->hValues, nullptr);
    chart.UpdateChartData();
    EXPECT_DOUBLE_EQ(chart.m_pBar->GetValue(4, 4), 17.3);
}

TEST(ChartObject, AssignmentGivesTheTargetAnEngineOfItsOwn)
{
    DChart source(CT_HILO);
    source.m_rcHost = { 1, 2, 3, 4 };
    source.m_nHost = 5;
    source.m_Data.SetData(0, 0, 77.0);
    source.UpdateChartData();
    // The engine's own setting, not yet in the model.
    source.m_pHiLo->m_pRecord->bShowDepth = 1;
    DChart target;
    target = source;
    EXPECT_EQ(target.m_Type, CT_HILO);
    EXPECT_FALSE(target.m_pBar);
    ASSERT_TRUE(target.m_pHiLo);
    EXPECT_NE(target.m_pHiLo.get(), source.m_pHiLo.get());
    EXPECT_EQ(target.m_pHiLo->m_pRecord->bShowDepth, 1);
    EXPECT_EQ(target.m_pHiLo->GetValue(1, 1), 77.0);
    EXPECT_EQ(target.m_rcHost.bottom, 4);
    EXPECT_EQ(target.m_nHost, 5);
    EXPECT_EQ(target.m_bInit, 0);
}

} // namespace
