// Painting the grid into a 400 x 300 memory surface: 1000 rows by 100 columns scrolled to the
// middle beside 10 by 10. Painting touches only the cells the client area shows, so the cost
// follows the cells shown (the "cells" counter, with the characters they hold in "chars" and the
// time for each in "per_cell"), not the grid's size or scroll position; the small grid fills
// only part of the area, so it shows about half as many. A table of sizes, each scrolled to its
// middle with texts of one length, shows that rows and columns outside the view cost nothing.
#include "GridModel.h"
#include "GridPaint.h"

#include <pravane/gdi/Guards.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr SIZE kClient { 400, 300 };

enum class Texts { Growing, OneLength };

outside::GridModel FilledGrid(int rows, int cols, Texts texts = Texts::Growing)
{
    outside::GridModel model;
    model.SetRows(rows);
    model.SetCols(cols);
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            const int n = row * 7 + col;
            model.SetText(
                { row, col }, std::to_string(texts == Texts::Growing ? n : 1000 + n % 9000) + ".25");
        }
    }
    return model;
}

enum class Place { Top, Middle };

void PaintGridOf(benchmark::State& state, outside::GridModel model, Place place)
{
    if (place == Place::Middle) {
        const int rows = model.Rows(), cols = model.Cols();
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

    // What the client area shows: the fixed row and column and the scrolled cells after them.
    const outside::GridView view = model.View(kClient);
    std::vector<int> rows { 0 }, cols { 0 };
    for (int row = view.firstRow; row <= view.lastRow; ++row)
        rows.push_back(row);
    for (int col = view.firstCol; col <= view.lastCol; ++col)
        cols.push_back(col);
    size_t chars = 0;
    for (int row : rows)
        for (int col : cols)
            chars += model.Text({ row, col }).size();
    const auto cells = static_cast<double>(rows.size() * cols.size());
    state.counters["cells"] = cells;
    state.counters["chars"] = static_cast<double>(chars);
    state.counters["per_cell"] = benchmark::Counter(
        cells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PaintLargeGridScrolled(benchmark::State& state)
{
    PaintGridOf(state, FilledGrid(1000, 100), Place::Middle);
}
BENCHMARK(BM_PaintLargeGridScrolled)->Unit(benchmark::kMicrosecond);

// The same grid unscrolled: where the view lies must not matter.
void BM_PaintLargeGridAtTop(benchmark::State& state)
{
    PaintGridOf(state, FilledGrid(1000, 100), Place::Top);
}
BENCHMARK(BM_PaintLargeGridAtTop)->Unit(benchmark::kMicrosecond);

void BM_PaintSmallGrid(benchmark::State& state)
{
    PaintGridOf(state, FilledGrid(10, 10), Place::Middle);
}
BENCHMARK(BM_PaintSmallGrid)->Unit(benchmark::kMicrosecond);

// Rows by columns, from one that just fills the area to the most a side may have.
void BM_PaintGridOfSize(benchmark::State& state)
{
    const auto rows = static_cast<int>(state.range(0)), cols = static_cast<int>(state.range(1));
    PaintGridOf(state, FilledGrid(rows, cols, Texts::OneLength), Place::Middle);
}
BENCHMARK(BM_PaintGridOfSize)
    ->Args({ 30, 12 })
    ->Args({ 1000, 100 })
    ->Args({ 10001, 100 })
    ->Args({ 100, 10001 })
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
