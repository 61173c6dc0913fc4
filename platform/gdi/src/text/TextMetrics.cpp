// GetTextMetrics, GetOutlineTextMetrics, GetTextFace and the per-character widths.
#include "FreeTypeLibrary.h"
#include "TextContext.h"

#include <pravane/kernel/ExportBoundary.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

using gdi::TextContext;

namespace {

// The most characters one GetCharWidth call answers: a code is at most 16 bits.
constexpr UINT kMaxCharCode = 0xFFFF;

// The upper bound also lets callers loop with code <= last: if last could be the largest UINT,
// ++code would wrap to 0 and the loop would never end.
bool ValidCharRange(UINT first, UINT last)
{
    return first <= last && last <= kMaxCharCode;
}

// The OUTLINETEXTMETRICA record followed by its name strings, as the caller's buffer takes it.
std::vector<BYTE> BuildOutlineMetrics(const TextContext& ctx)
{
    const gdi::RealizedFont& font = ctx.Font();
    const gdi::FaceInfo& info = font.File().Info();
    const double scale = font.EmY() / info.unitsPerEm;
    auto y = [&](double units) { return static_cast<int>(ctx.ToLogicalY(units * scale)); };
    // Font units become device pixels, then logical units: 1024 units of a 2048-unit em at EmX 16
    // are 8 pixels before ToLogicalX. Widths use EmX and heights EmY, since the two can differ.
    auto x = [&](double units) {
        return static_cast<int>(ctx.ToLogicalX(units * font.EmX() / info.unitsPerEm));
    };

    OUTLINETEXTMETRICA otm {};
    // These metrics are logical already and must not go through x or y again.
    otm.otmTextMetrics = ctx.LogicalMetrics();
    otm.otmPanoseNumber = info.panose;
    otm.otmfsSelection = info.fsSelection;
    otm.otmfsType = info.fsType;
    otm.otmsCharSlopeRise = info.caretSlopeRise;
    otm.otmsCharSlopeRun = info.caretSlopeRun;
    // The field counts tenths of a degree, so an angle of -9.5 is stored as -95.
    otm.otmItalicAngle = static_cast<int>(std::lround(info.italicAngle * 10));
    if (font.SynthesizesItalic()) {
        // The synthetic slant leans by 0x366A/0x10000 of the height.
        otm.otmsCharSlopeRise = info.unitsPerEm;
        // For a 2048-unit em this gives 435 (435.3 cut down). A run of 435 over a rise of 2048 is
        // a slant of about 12 degrees, which matches the -120 set next.
        otm.otmsCharSlopeRun = info.unitsPerEm * 0x366A / 0x10000;
        otm.otmItalicAngle = -120;
    }
    otm.otmEMSquare = info.unitsPerEm;
    otm.otmAscent = y(info.hheaAscender);
    otm.otmDescent = y(info.hheaDescender);
    otm.otmLineGap = y(info.hheaLineGap);
    otm.otmsCapEmHeight = y(info.capHeight);
    otm.otmsXHeight = y(info.xHeight);
    otm.otmrcFontBox = { x(info.box.left), y(info.box.top), x(info.box.right), y(info.box.bottom) };
    otm.otmMacAscent = y(info.hheaAscender);
    otm.otmMacDescent = y(info.hheaDescender);
    otm.otmMacLineGap = y(info.hheaLineGap);
    otm.otmusMinimumPPEM = info.lowestRecPPEM;
    otm.otmptSubscriptSize = { x(info.subscriptSize.x), y(info.subscriptSize.y) };
    otm.otmptSubscriptOffset = { x(info.subscriptOffset.x), y(info.subscriptOffset.y) };
    otm.otmptSuperscriptSize = { x(info.superscriptSize.x), y(info.superscriptSize.y) };
    otm.otmptSuperscriptOffset = { x(info.superscriptOffset.x), y(info.superscriptOffset.y) };
    otm.otmsStrikeoutSize = y(info.strikeoutSize);
    otm.otmsStrikeoutPosition = y(info.strikeoutPosition);
    otm.otmsUnderscoreSize = y(info.underlineThickness);
    otm.otmsUnderscorePosition = y(info.underlinePosition);

    // The names follow the structure; its otmp* members hold their offsets.
    const std::string& face = font.Face().faceName;
    const std::string style = info.style.empty() ? "Regular" : info.style;
    // A regular face goes by its face name alone; any other style is appended after a space, as in
    // "Name Bold".
    const std::string full = style == "Regular" ? face : face + " " + style;
    const std::string* names[] = { &face, &face, &style, &full };
    // The slots are in the same order as the names, since both loops pair them by index.
    PSTR* slots[] = { &otm.otmpFamilyName, &otm.otmpFaceName, &otm.otmpStyleName, &otm.otmpFullName };
    // Offsets count from the start of the record, so the first name lands right behind it. Each
    // name takes its length plus a terminator: after a 5-letter face name the next offset is 6
    // higher.
    size_t size = sizeof otm;
    for (int i = 0; i < 4; ++i) {
        *slots[i] = reinterpret_cast<PSTR>(static_cast<uintptr_t>(size));
        size += names[i]->size() + 1;
    }
    otm.otmSize = static_cast<UINT>(size);
    std::vector<BYTE> out(size);
    // The record is copied only now because the offsets and otmSize had to be filled in first; a
    // later change to otm would not reach the buffer.
    std::memcpy(out.data(), &otm, sizeof otm);
    for (int i = 0; i < 4; ++i)
        std::memcpy(
            out.data() + reinterpret_cast<uintptr_t>(*slots[i]), names[i]->c_str(), names[i]->size() + 1);
    return out;
}

// ABC widths of one character in device pixels, from its outline at the realized size.
ABC DeviceAbc(const gdi::RealizedFont& font, char16_t ch)
{
    const int advance = font.Advance(ch);
    // The face has a single glyph slot that the next load overwrites, so the lock is held until
    // the box has been read.
    auto lock = gdi::LockFontEngine();
    FT_Face face = font.File().Face();
    // A character without an outline, such as a space, or one that fails to load has its whole
    // advance as B. A negative advance becomes 0 because abcB is unsigned.
    if (font.LoadGlyph(font.File().GlyphIndex(ch), FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0
        || face->glyph->outline.n_points == 0)
        return { 0, static_cast<UINT>(std::max(advance, 0)), 0 };
    // This copies only the structure; its points are still those of the slot, so what Synthesize
    // does to them happens there, under the lock.
    FT_Outline outline = face->glyph->outline;
    font.Synthesize(outline);
    FT_BBox box;
    gdi::FreeType().Outline_Get_CBox(&outline, &box);
    // The box is in 26.6 fixed point: the left edge rounds down and the right edge up, to take in
    // every pixel touched. With xMin 70, xMax 500 and an advance of 9, a is 1, right is 8, b is 7
    // and C is 1.
    int a = static_cast<int>(box.xMin >> 6);
    int right = static_cast<int>((box.xMax + 63) >> 6);
    UINT b = static_cast<UINT>(std::max(1, right - a));
    // C is what remains, so the three add up to the advance; it is negative when the glyph reaches
    // past it.
    return { a, b, advance - a - static_cast<int>(b) };
}

} // namespace

BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        auto ctx = TextContext::For(hdc);
        if (!ctx || !lptm)
            return FALSE;
        *lptm = ctx->LogicalMetrics();
        return TRUE;
    });
}

UINT WINAPI GetOutlineTextMetricsA(HDC hdc, UINT cjCopy, LPOUTLINETEXTMETRICA potm)
{
    return kernel::ExportBoundary(static_cast<UINT>(0), [&]() -> UINT {
        auto ctx = TextContext::For(hdc);
        if (!ctx)
            return 0;
        std::vector<BYTE> data = BuildOutlineMetrics(*ctx);
        // Without a buffer the answer is the size needed, names included.
        if (!potm)
            return static_cast<UINT>(data.size());
        // A short buffer takes the part that fits; the name offsets then point past it.
        UINT n = std::min<UINT>(cjCopy, static_cast<UINT>(data.size()));
        std::memcpy(potm, data.data(), n);
        return n;
    });
}

int WINAPI GetTextFaceA(HDC hdc, int c, LPSTR lpName)
{
    return kernel::ExportBoundary(0, [&]() -> int {
        auto ctx = TextContext::For(hdc);
        if (!ctx)
            return 0;
        const std::string& face = ctx->Font().Face().faceName;
        // The size query counts the terminator, while the return value after a copy does not.
        if (!lpName)
            return static_cast<int>(face.size()) + 1;
        if (c <= 0)
            return 0;
        // One byte is kept for the terminator: a buffer of 5 takes 4 characters of a longer name
        // and returns 4. The check above must come first, as c - 1 would turn into a huge size for
        // c = 0.
        size_t n = std::min(face.size(), static_cast<size_t>(c - 1));
        std::memcpy(lpName, face.data(), n);
        lpName[n] = '\0';
        return static_cast<int>(n);
    });
}

BOOL WINAPI GetCharWidth32A(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        auto ctx = TextContext::For(hdc);
        if (!ctx || !lpBuffer || !ValidCharRange(iFirst, iLast))
            return FALSE;
        // The buffer needs iLast - iFirst + 1 entries, the first of them for iFirst.
        for (UINT code = iFirst; code <= iLast; ++code) {
            char16_t ch = gdi::DecodeCharCode(code, ctx->Font().Encoding());
            lpBuffer[code - iFirst] = ctx->ToLogicalX(ctx->Font().Advance(ch));
        }
        return TRUE;
    });
}

BOOL WINAPI GetCharWidthA(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer)
{
    return GetCharWidth32A(hdc, iFirst, iLast, lpBuffer);
}

BOOL WINAPI GetCharABCWidthsA(HDC hdc, UINT wFirst, UINT wLast, LPABC lpABC)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        auto ctx = TextContext::For(hdc);
        if (!ctx || !lpABC || !ValidCharRange(wFirst, wLast))
            return FALSE;
        for (UINT code = wFirst; code <= wLast; ++code) {
            ABC abc = DeviceAbc(ctx->Font(), gdi::DecodeCharCode(code, ctx->Font().Encoding()));
            // A, B and C are converted one by one, so their logical sum can differ by rounding
            // from the converted advance.
            lpABC[code - wFirst] = { static_cast<int>(ctx->ToLogicalX(abc.abcA)),
                static_cast<UINT>(ctx->ToLogicalX(abc.abcB)), static_cast<int>(ctx->ToLogicalX(abc.abcC)) };
        }
        return TRUE;
    });
}
