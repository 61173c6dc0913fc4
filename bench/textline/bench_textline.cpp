// Drawing a 40-character styled text line with a six-plane effect (the cube) through an arch
// envelope onto a 1024 x 768 bitmap, beside its floor: TextOutA of the same text in the same
// face, at a size that fills the same width. The run ends with our time as a ratio of the floor.
#include <zqtext32/TLine.h>

#include <envelope/DShapeSpline.h>
#include <pravane/gdi/Guards.h>
#include <windows.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr char kText[] = "Styled lines drawn from outlines, 40 ch.";
static_assert(sizeof kText - 1 == 40);

class Page {
public:
    Page()
    {
        BITMAPINFO info {};
        info.bmiHeader = { sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
        void* pixels = nullptr;
        m_dc.Reset(CreateCompatibleDC(nullptr));
        m_bitmap.Reset(CreateDIBSection(m_dc.Get(), &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
        m_select.emplace(m_dc.Get(), m_bitmap);
    }
    HDC dc() const { return m_dc.Get(); }

private:
    gdi::GdiObject<HDC> m_dc;
    gdi::GdiObject<HBITMAP> m_bitmap;
    std::optional<gdi::ScopedSelect> m_select;
};

void BM_StyledLineThroughEnvelope(benchmark::State& state)
{
    Page page;
    DTLine line(kText);
    line.m_effect = { 7, { 1, 0, 0, 0 }, 40, -40, 0, 0 };
    POINT arch[12] = { { 0, 300 }, { 330, 0 }, { 670, 0 }, { 1000, 300 }, { 1000, 530 }, { 1000, 770 },
        { 1000, 1000 }, { 670, 700 }, { 330, 700 }, { 0, 1000 }, { 0, 770 }, { 0, 530 } };
    DShapeSpline envelope(arch);
    for (auto _ : state)
        line.Draw(page.dc(), 0, 0, kWidth, kHeight, &envelope, nullptr, 0);
}

void BM_TextOutFloor(benchmark::State& state)
{
    Page page;
    // About the same width as the styled line: 40 characters across 1024 pixels.
    LOGFONTA lf {};
    lf.lfHeight = -48;
    std::strcpy(lf.lfFaceName, "Arial");
    gdi::GdiObject<HFONT> font(CreateFontIndirectA(&lf));
    gdi::ScopedSelect selection(page.dc(), font);
    for (auto _ : state)
        TextOutA(page.dc(), 0, kHeight / 2, kText, static_cast<int>(sizeof kText - 1));
}

BENCHMARK(BM_StyledLineThroughEnvelope)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextOutFloor)->Unit(benchmark::kMicrosecond);

// Prints our time as a ratio of the floor's after the runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const double seconds
                = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.benchmark_name() == "BM_StyledLineThroughEnvelope")
                m_ours = seconds;
            else if (run.benchmark_name() == "BM_TextOutFloor")
                m_floor = seconds;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (m_ours > 0 && m_floor > 0)
            std::printf("styled line / TextOut: %.0fx\n", m_ours / m_floor);
    }

private:
    double m_ours = 0;
    double m_floor = 0;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}
