// Polygon fill rate: Polygon() into a 32-bit DIB section beside a plain even-odd scanline loop
// filling the same polygons into a plain pixel array, in one run.
#include <pravane/gdi/Guards.h>
#include <win32/Gdi.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kSize = 512;

// Star polygons of several sizes and point counts, the same for both sides.
std::vector<std::vector<POINT>> Polygons()
{
    std::vector<std::vector<POINT>> all;
    for (int n : { 5, 7, 12, 40 }) {
        for (int radius : { 40, 120, 240 }) {
            std::vector<POINT> star;
            for (int i = 0; i < 2 * n; ++i) {
                const double a = i * 3.14159265358979 / n;
                const double r = (i % 2) ? radius * 0.45 : radius;
                star.push_back({ LONG(256 + r * std::cos(a)), LONG(256 + r * std::sin(a)) });
            }
            all.push_back(std::move(star));
        }
    }
    return all;
}

void BM_GdiPolygon(benchmark::State& state)
{
    BITMAPINFO bmi {};
    bmi.bmiHeader = { sizeof(BITMAPINFOHEADER), kSize, -kSize, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
    void* bits = nullptr;
    const gdi::GdiObject<HBITMAP> bitmap(CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0));
    const gdi::GdiObject<HDC> memoryDC(CreateCompatibleDC(nullptr));
    const HDC dc = memoryDC.Get();
    const gdi::ScopedSelect page(dc, bitmap);
    const gdi::ScopedSelect noOutline(dc, GetStockObject(NULL_PEN));
    const gdi::ScopedSelect fill(dc, GetStockObject(BLACK_BRUSH));
    const auto polygons = Polygons();
    for (auto _ : state) {
        for (const auto& p : polygons)
            Polygon(dc, p.data(), static_cast<int>(p.size()));
        benchmark::DoNotOptimize(bits);
    }
    state.SetItemsProcessed(state.iterations() * polygons.size());
}

// The reference: sample each row at its centre, sort the crossings, fill between pairs.
void BM_PlainScanline(benchmark::State& state)
{
    std::vector<uint32_t> pixels(kSize * kSize);
    const auto polygons = Polygons();
    std::vector<double> crossings;
    for (auto _ : state) {
        for (const auto& p : polygons) {
            for (int y = 0; y < kSize; ++y) {
                const double yc = y + 0.5;
                crossings.clear();
                for (size_t i = 0; i < p.size(); ++i) {
                    const POINT a = p[i], b = p[(i + 1) % p.size()];
                    if ((a.y <= yc) != (b.y <= yc))
                        crossings.push_back(a.x + (yc - a.y) * (b.x - a.x) / double(b.y - a.y));
                }
                std::sort(crossings.begin(), crossings.end());
                for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
                    const int x0 = std::clamp(int(std::ceil(crossings[i] - 0.5)), 0, kSize);
                    const int x1 = std::clamp(int(std::ceil(crossings[i + 1] - 0.5)), 0, kSize);
                    std::fill(pixels.begin() + y * kSize + x0, pixels.begin() + y * kSize + x1, 0u);
                }
            }
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * polygons.size());
}

BENCHMARK(BM_GdiPolygon);
BENCHMARK(BM_PlainScanline);

} // namespace

BENCHMARK_MAIN();
