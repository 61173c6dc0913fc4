// The repaint of a Multiple pie chart of 20 pies: the list built again over its save list, then
// every sector, side wall and text drawn into a 1024 x 768 bitmap, at 1,000 and 10,000 sectors.
// The cost per sector of the larger chart is to stay within 1.3 times that of the smaller.
#include "SamplePie.h"

#include <jvchart/Chart.h>

#include <pravane/gdi/Guards.h>
#include <windows.h>

#include <benchmark/benchmark.h>

namespace {

constexpr int kCategories = 20;

void BM_PieRepaint(benchmark::State& state)
{
    const int sectors = static_cast<int>(state.range(0));
    DChart chart(CT_PIE);
    chartbench::FillPie(chart, kCategories, sectors);

    HDC screen = GetDC(nullptr);
    const gdi::GdiObject<HDC> memory(CreateCompatibleDC(screen));
    const gdi::GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen, 1024, 768));
    ReleaseDC(nullptr, screen);
    const gdi::ScopedSelect selected(memory.Get(), bitmap);
    const RECT all { 0, 0, 1024, 768 };
    PieChart& engine = *chart.m_pPie;
    engine.DrawGraph(memory.Get(), 0, 0, 1023, 767); // the first build, which later ones keep from
    for (auto _ : state) {
        FillRect(memory.Get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        engine.DrawGraph(memory.Get(), 0, 0, 1023, 767);
    }
    state.SetItemsProcessed(state.iterations() * sectors);
}
BENCHMARK(BM_PieRepaint)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
