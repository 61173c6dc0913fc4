// Painting the grid into a 400 x 300 memory surface: 1000 rows by 100 columns scrolled to the
// middle beside 10 by 10. Painting touches only the cells the client area shows, so the cost
// follows the cells shown (the "cells" counter), not the grid's size or scroll position; the
// small grid fills only part of the area, so it shows about half as many.
#include "GridModel.h"
#include "GridPaint.h"

#include <pravane/gdi/Guards.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr SIZE kClient { 400, 300 };

outside::GridModel FilledGrid(int rows, int cols)
{
    outside::GridModel model;
    model.SetRows(rows);
    model.SetCols(cols);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
            model.SetText({ row, col }, std::to_string(row * 7 + col) + ".25");
    return model;
}

enum class Place { Top, Middle };

void PaintGridOf(benchmark::State& state, int rows, int cols, Place place)
{
    outside::GridModel model = FilledGrid(rows, cols);
    if (place == Place::Middle) {
        model.SetCurrent({ rows / 2, cols / 2 });
        model.ScrollTo(rows / 2, cols / 2, kClient);
    }
    const gdi::GdiObject<HDC> dc(CreateCompatibleDC(nullptr));
    BITMAPINFO info {};
    info.bmiHeader = { sizeof(BITMAPINFOHEADER), kClient.cx, -kClient.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
    void* pixels = nullptr;
    const gdi::GdiObject<HBITMAP> surface(
        CreateDIBSection(dc.Get(), &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
    const gdi::ScopedSelect selection(dc.Get(), surface.Get());
    const gdi::ScopedSelect font(dc.Get(), GetStockObject(DEFAULT_GUI_FONT));
    for (auto _ : state)
        outside::PaintGrid(dc.Get(), model, kClient, outside::GridFocus::With);
    const outside::GridView view = model.View(kClient);
    state.counters["cells"] = (view.lastRow - view.firstRow + 2) * (view.lastCol - view.firstCol + 2);
}

void BM_PaintLargeGridScrolled(benchmark::State& state)
{
    PaintGridOf(state, 1000, 100, Place::Middle);
}
BENCHMARK(BM_PaintLargeGridScrolled)->Unit(benchmark::kMicrosecond);

// The same grid unscrolled: where the view lies must not matter.
void BM_PaintLargeGridAtTop(benchmark::State& state)
{
    PaintGridOf(state, 1000, 100, Place::Top);
}
BENCHMARK(BM_PaintLargeGridAtTop)->Unit(benchmark::kMicrosecond);

void BM_PaintSmallGrid(benchmark::State& state)
{
    PaintGridOf(state, 10, 10, Place::Middle);
}
BENCHMARK(BM_PaintSmallGrid)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
