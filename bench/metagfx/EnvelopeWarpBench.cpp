// Warping a metafile of 10,000 drawing records through an arch envelope onto a 1024 × 768
// bitmap, beside playing the same metafile plainly onto the same bitmap (the floor).
#include <metagfx32/Metafiles.h>

#include <envelope/DShapeSpline.h>
#include <pravane/gdi/Guards.h>
#include <win32/Gdi.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kRecords = 10000;

// Lines, polylines, polygons, rectangles and ellipses over the window, with a pen and a brush
// every hundred figures.
HMETAFILE Drawing()
{
    const HDC dc = CreateMetaFileA(nullptr);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, kWidth, kHeight, nullptr);
    uint32_t seed = 12345;
    auto next = [&](int range) {
        seed = seed * 1103515245 + 12345;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
    };
    int records = 3;
    while (records < kRecords) {
        if (records % 100 == 0) {
            gdi::GdiObject<HBRUSH> brush(CreateSolidBrush(RGB(next(256), next(256), next(256))));
            SelectObject(dc, brush.Get());
            records += 2;
        }
        const int x = next(kWidth - 60), y = next(kHeight - 60);
        switch (records % 5) {
        case 0:
            MoveToEx(dc, x, y, nullptr);
            LineTo(dc, x + next(60), y + next(60));
            records += 2;
            break;
        case 1: {
            const POINT line[4]
                = { { x, y }, { x + 20, y + next(40) }, { x + 40, y }, { x + 60, y + next(40) } };
            Polyline(dc, line, 4);
            ++records;
            break;
        }
        case 2: {
            const POINT shape[5]
                = { { x, y }, { x + 50, y + 5 }, { x + 55, y + 50 }, { x + 10, y + 45 }, { x + 25, y + 20 } };
            Polygon(dc, shape, 5);
            ++records;
            break;
        }
        case 3:
            Rectangle(dc, x, y, x + next(60) + 2, y + next(60) + 2);
            ++records;
            break;
        default:
            Ellipse(dc, x, y, x + next(60) + 2, y + next(60) + 2);
            ++records;
            break;
        }
    }
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    return CloseMetaFile(dc);
}

struct Page {
    Page()
        : dc(CreateCompatibleDC(nullptr))
    {
        BITMAPINFO bmi {};
        bmi.bmiHeader = { sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
        void* bits = nullptr;
        bitmap.Reset(CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0));
        select.emplace(dc.Get(), bitmap.Get());
    }
    gdi::GdiObject<HDC> dc;
    gdi::GdiObject<HBITMAP> bitmap;
    std::optional<gdi::ScopedSelect> select;
};

void BM_WarpThroughArch(benchmark::State& state)
{
    const HMETAFILE wmf = Drawing();
    Page page;
    POINT arch[12] = { { 0, 60 }, { 130, -20 }, { 260, -20 }, { 390, 60 }, { 390, 190 }, { 390, 320 },
        { 390, 390 }, { 260, 310 }, { 130, 310 }, { 0, 390 }, { 0, 320 }, { 0, 190 } };
    DShapeSpline envelope(arch);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            DrawMetafile(page.dc.Get(), wmf, 0, 0, kWidth, kHeight, &envelope, 0, FALSE, nullptr));
    DeleteMetaFile(wmf);
}
BENCHMARK(BM_WarpThroughArch)->Unit(benchmark::kMillisecond);

void BM_PlainReplay(benchmark::State& state)
{
    const HMETAFILE wmf = Drawing();
    Page page;
    SetMapMode(page.dc.Get(), MM_ANISOTROPIC);
    SetViewportExtEx(page.dc.Get(), kWidth, kHeight, nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(PlayMetaFile(page.dc.Get(), wmf));
    DeleteMetaFile(wmf);
}
BENCHMARK(BM_PlainReplay)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
