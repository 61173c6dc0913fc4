// The properties dialog of a Multiple pie chart of 20 pies opened on its Type tab and on its Style
// tab (the pie page with its tree of every sector), then cancelled, at 1,000 and 10,000 sectors.
// The larger chart is to cost less than 6 times the smaller on either tab.
#include <jvchart/Chart.h>

#include <testkit/ModalScript.h>
#include <testkit/Pump.h>
#include <windows.h>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kCategories = 1;

void BM_PiePropertiesDialog(benchmark::State& state)
{
    const int sectors = static_cast<int>(state.range(0));
    const int tab = static_cast<int>(state.range(1));
    const int series = sectors / kCategories;
    DChart chart(CT_PIE);
    chart.m_Data.grtp = 3;
    chart.m_Data.rows = kCategories;
    chart.m_Data.cols = series;
    chart.m_Data.ResizeData(kCategories, series);
    for (int c = 0; c < kCategories; ++c)
        for (int s = 0; s < series; ++s)
            chart.m_Data.SetData(c, s, 50 + 40 * std::sin(0.37 * s + 0.21 * c));
    chart.UpdateChartData();
    for (auto _ : state) {
        testkit::ModalScript script;
        script.Then([](user::ModalLoop&) { testkit::PumpMessages(); });
        script.Click(IDCANCEL);
        chart.EditProp(tab);
        testkit::PumpMessages();
    }
    state.SetItemsProcessed(state.iterations() * sectors);
}
BENCHMARK(BM_PiePropertiesDialog)
    ->ArgNames({ "sectors", "tab" })
    ->ArgsProduct({ { 1000, 10000 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
