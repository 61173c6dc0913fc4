// Measuring and drawing 1 MB of text, each beside its floor on the same text and font:
// GetTextExtentPoint32A line by line beside FreeType loading every glyph for its advance and
// FreeType advances cached in a table; TextOutA into a 32-bit bitmap beside FreeType glyph
// bitmaps rendered once and blended into a pixel buffer. The run ends with our time as a ratio of
// each floor.
#include <pravane/gdi/Guards.h>
#include <win32/Gdi.h>

#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr size_t kTextBytes = 1 << 20;
constexpr int kEm = 13;
// Lines are drawn down a page of this size, starting again at the top when it is full.
constexpr int kPageWidth = 640;
constexpr int kPageHeight = 480;
constexpr int kLineStep = 16;

// Words of printable ANSI text in lines of about 80 bytes, the same in every run.
const std::vector<std::string>& Lines()
{
    static const std::vector<std::string> lines = [] {
        std::mt19937 random(20261214);
        std::uniform_int_distribution<int> letter('a', 'z'), wordLength(1, 10);
        std::vector<std::string> out;
        size_t total = 0;
        std::string line;
        while (total < kTextBytes) {
            int n = wordLength(random);
            for (int i = 0; i < n; ++i)
                line += static_cast<char>(letter(random));
            line += ' ';
            if (line.size() >= 80) {
                total += line.size();
                out.push_back(std::move(line));
                line.clear();
            }
        }
        return out;
    }();
    return lines;
}

class MeasuringDC {
public:
    HDC dc() const { return m_dc.Get(); }

private:
    gdi::GdiObject<HFONT> m_font { CreateFontA(
        -kEm, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial") };
    gdi::GdiObject<HDC> m_dc { CreateCompatibleDC(nullptr) };
    gdi::ScopedSelect m_selection { m_dc.Get(), m_font };
};

// The file the layer draws "Arial" with, opened by FreeType directly at the same size.
class DirectFace {
public:
    DirectFace()
    {
        FT_Init_FreeType(&m_library);
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("Liberation Sans:style=Regular"));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcChar8* file = nullptr;
        if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            FT_New_Face(m_library, reinterpret_cast<const char*>(file), 0, &m_face);
        if (match)
            FcPatternDestroy(match);
        FcPatternDestroy(pattern);
        if (m_face)
            FT_Set_Pixel_Sizes(m_face, 0, kEm);
    }
    ~DirectFace()
    {
        if (m_face)
            FT_Done_Face(m_face);
        FT_Done_FreeType(m_library);
    }
    FT_Face face() const { return m_face; }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

void SetBytes(benchmark::State& state)
{
    size_t bytes = 0;
    for (const std::string& line : Lines())
        bytes += line.size();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_GetTextExtentPoint32A(benchmark::State& state)
{
    MeasuringDC dc;
    for (auto _ : state) {
        long total = 0;
        for (const std::string& line : Lines()) {
            SIZE size {};
            GetTextExtentPoint32A(dc.dc(), line.data(), static_cast<int>(line.size()), &size);
            total += size.cx;
        }
        benchmark::DoNotOptimize(total);
    }
    SetBytes(state);
}
BENCHMARK(BM_GetTextExtentPoint32A)->Unit(benchmark::kMillisecond)->Repetitions(3);

void BM_FreeTypeLoadGlyph(benchmark::State& state)
{
    DirectFace face;
    if (!face.face()) {
        state.SkipWithError("no Liberation Sans");
        return;
    }
    for (auto _ : state) {
        long total = 0;
        for (const std::string& line : Lines()) {
            for (char c : line) {
                FT_Load_Char(face.face(), static_cast<unsigned char>(c), FT_LOAD_DEFAULT);
                total += (face.face()->glyph->advance.x + 32) >> 6;
            }
        }
        benchmark::DoNotOptimize(total);
    }
    SetBytes(state);
}
BENCHMARK(BM_FreeTypeLoadGlyph)->Unit(benchmark::kMillisecond);

void BM_FreeTypeCachedAdvances(benchmark::State& state)
{
    DirectFace face;
    if (!face.face()) {
        state.SkipWithError("no Liberation Sans");
        return;
    }
    std::array<int, 256> advances {};
    for (int c = 0; c < 256; ++c) {
        FT_Load_Char(face.face(), c, FT_LOAD_DEFAULT);
        advances[c] = static_cast<int>((face.face()->glyph->advance.x + 32) >> 6);
    }
    for (auto _ : state) {
        long total = 0;
        for (const std::string& line : Lines()) {
            int width = 0;
            for (char c : line)
                width += advances[static_cast<unsigned char>(c)];
            total += width;
        }
        benchmark::DoNotOptimize(total);
    }
    SetBytes(state);
}
BENCHMARK(BM_FreeTypeCachedAdvances)->Unit(benchmark::kMillisecond)->Repetitions(3);

// A memory DC over a white 32-bit page with the font selected, drawing black text without a
// background.
class DrawingDC {
public:
    DrawingDC()
    {
        PatBlt(dc(), 0, 0, kPageWidth, kPageHeight, WHITENESS);
        SetBkMode(dc(), TRANSPARENT);
    }
    HDC dc() const { return m_measuring.dc(); }

private:
    static HBITMAP MakePage()
    {
        BITMAPINFO bmi {};
        bmi.bmiHeader = { sizeof(BITMAPINFOHEADER), kPageWidth, -kPageHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
        void* bits = nullptr;
        return CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    }

    MeasuringDC m_measuring;
    gdi::GdiObject<HBITMAP> m_page { MakePage() };
    gdi::ScopedSelect m_selection { m_measuring.dc(), m_page };
};

void BM_TextOutA(benchmark::State& state)
{
    DrawingDC dc;
    for (auto _ : state) {
        int y = 0;
        for (const std::string& line : Lines()) {
            TextOutA(dc.dc(), 0, y, line.data(), static_cast<int>(line.size()));
            y = (y + kLineStep) % (kPageHeight - kLineStep);
        }
    }
    SetBytes(state);
}
BENCHMARK(BM_TextOutA)->Unit(benchmark::kMillisecond)->Repetitions(3);

// A glyph rendered once: 8-bit coverage, placed relative to the pen on the baseline.
struct GlyphBitmap {
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    int advance = 0;
    std::vector<uint8_t> alpha;
};

// Blends coverage of `ink` into a page as a tight drawing loop does: each glyph clipped to the
// page once, uncovered pixels passed over, fully covered ones copied, the rest blended with
// rounding (x / 255 without a division).
void Blend(std::vector<uint32_t>& page, const GlyphBitmap& glyph, int x, int y, uint32_t ink)
{
    const int top = std::max(0, -y), bottom = std::min(glyph.rows, kPageHeight - y);
    const int left = std::max(0, -x), right = std::min(glyph.width, kPageWidth - x);
    for (int row = top; row < bottom; ++row) {
        uint32_t* out = page.data() + static_cast<size_t>(y + row) * kPageWidth + x;
        const uint8_t* in = glyph.alpha.data() + static_cast<size_t>(row) * glyph.width;
        for (int col = left; col < right; ++col) {
            const unsigned a = in[col];
            if (a == 0)
                continue;
            if (a == 255) {
                out[col] = ink;
                continue;
            }
            const uint32_t d = out[col];
            uint32_t blended = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                const unsigned v = ((d >> shift) & 0xFF) * (255 - a) + ((ink >> shift) & 0xFF) * a + 127;
                blended |= ((v + 1 + (v >> 8)) >> 8) << shift;
            }
            out[col] = blended;
        }
    }
}

void BM_FreeTypeCachedBitmaps(benchmark::State& state)
{
    DirectFace face;
    if (!face.face()) {
        state.SkipWithError("no Liberation Sans");
        return;
    }
    std::array<GlyphBitmap, 256> glyphs;
    for (int c = 0; c < 256; ++c) {
        if (FT_Load_Char(face.face(), c, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
            continue;
        const FT_GlyphSlot slot = face.face()->glyph;
        GlyphBitmap& g = glyphs[c];
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = static_cast<int>(slot->bitmap.width);
        g.rows = static_cast<int>(slot->bitmap.rows);
        g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        for (int row = 0; row < g.rows; ++row) {
            const uint8_t* src = slot->bitmap.buffer + static_cast<ptrdiff_t>(row) * slot->bitmap.pitch;
            g.alpha.insert(g.alpha.end(), src, src + g.width);
        }
    }
    const int ascent = static_cast<int>((face.face()->size->metrics.ascender + 32) >> 6);
    std::vector<uint32_t> page(static_cast<size_t>(kPageWidth) * kPageHeight, 0xFFFFFF);
    // The colour comes at run time, as TextOutA's does, so that black is not folded into the blend.
    uint32_t ink = 0;
    benchmark::DoNotOptimize(ink);
    for (auto _ : state) {
        int y = 0;
        for (const std::string& line : Lines()) {
            int x = 0;
            for (char c : line) {
                const GlyphBitmap& g = glyphs[static_cast<unsigned char>(c)];
                Blend(page, g, x + g.left, y + ascent - g.top, ink);
                x += g.advance;
            }
            y = (y + kLineStep) % (kPageHeight - kLineStep);
        }
        benchmark::DoNotOptimize(page.data());
    }
    SetBytes(state);
}
BENCHMARK(BM_FreeTypeCachedBitmaps)->Unit(benchmark::kMillisecond)->Repetitions(3);

// Prints the runs as usual, then each of ours as a ratio of its floor: the best CPU time of the
// repetitions, which other work on the machine disturbs least.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            // The best of the repetitions: other work only ever adds time.
            const auto [it, added] = m_times.emplace(run.run_name.function_name, run.GetAdjustedCPUTime());
            if (!added)
                it->second = std::min(it->second, run.GetAdjustedCPUTime());
        }
    }

    void PrintRatios() const
    {
        static constexpr std::pair<const char*, const char*> kPairs[] = {
            { "BM_GetTextExtentPoint32A", "BM_FreeTypeCachedAdvances" },
            { "BM_TextOutA", "BM_FreeTypeCachedBitmaps" },
        };
        for (const auto& [ours, floor] : kPairs) {
            const auto a = m_times.find(ours), b = m_times.find(floor);
            if (a != m_times.end() && b != m_times.end() && b->second > 0)
                std::printf("%s takes %.1fx %s (CPU time)\n", ours, a->second / b->second, floor);
        }
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
