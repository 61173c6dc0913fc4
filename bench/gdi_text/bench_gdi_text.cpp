// Measuring 1 MB of text: GetTextExtentPoint32A line by line, beside FreeType loading every
// glyph for its advance and FreeType advances cached in a table, on the same text and font.
#include <win32/Gdi.h>

#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr size_t kTextBytes = 1 << 20;
constexpr int kEm = 13;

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
    MeasuringDC()
    {
        m_dc = CreateCompatibleDC(nullptr);
        m_font = CreateFontA(-kEm, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        SelectObject(m_dc, m_font);
    }
    ~MeasuringDC()
    {
        DeleteDC(m_dc);
        DeleteObject(m_font);
    }
    HDC dc() const { return m_dc; }

private:
    HDC m_dc;
    HFONT m_font;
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
BENCHMARK(BM_GetTextExtentPoint32A)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_FreeTypeCachedAdvances)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
