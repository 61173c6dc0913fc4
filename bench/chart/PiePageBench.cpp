// The properties dialog of one pie opened on its Type tab and on its Style tab (the pie page
// with its tree of every sector), then cancelled, at 1,000 and 10,000 sectors.
// The larger chart is to cost less than 6 times the smaller on either tab.
#include "SamplePie.h"

#include <jvchart/Chart.h>

#include <testkit/ModalScript.h>
#include <testkit/Pump.h>
#include <windows.h>

#include <benchmark/benchmark.h>

namespace {

constexpr int kCategories = 1;

void BM_PiePropertiesDialog(benchmark::State& state)
{
    const int sectors = static_cast<int>(state.range(0));
    const int tab = static_cast<int>(state.range(1));
    DChart chart(CT_PIE);
    chartbench::FillPie(chart, kCategories, sectors);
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
