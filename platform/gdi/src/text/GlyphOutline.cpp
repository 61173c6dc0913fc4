// GetGlyphOutline: glyph metrics, monochrome glyph bitmaps and native outlines.
//
// Outlines are unhinted (GGO_UNHINTED or not) at the realized size in device pixels, turned by
// the font's escapement and then by the caller's MAT2.
#include "GlyphOutlineNative.h"

#include "FreeTypeLibrary.h"
#include "RightToLeftNote.h"
#include "TextContext.h"

#include <pravane/gdi/Rects.h>
#include <pravane/kernel/ExportBoundary.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>

namespace {

// A glyph bitmap larger than this (a huge transform) is refused rather than allocated.
constexpr uint64_t kMaxBitmapBytes = 64u << 20;

FT_Fixed FromFixed(FIXED f)
{
    return static_cast<FT_Fixed>(
        static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(f.value)) << 16) | f.fract));
}

// MAT2 maps row vectors: x' = x·eM11 + y·eM21, y' = x·eM12 + y·eM22.
FT_Matrix MatrixFrom(const MAT2& m)
{
    return { FromFixed(m.eM11), FromFixed(m.eM21), FromFixed(m.eM12), FromFixed(m.eM22) };
}

FT_Matrix RotationFor(LONG escapement)
{
    const double angle = escapement / 10.0 * std::numbers::pi / 180;
    const auto c = static_cast<FT_Fixed>(std::lround(std::cos(angle) * 0x10000));
    const auto s = static_cast<FT_Fixed>(std::lround(std::sin(angle) * 0x10000));
    return { c, -s, s, c };
}

struct BlackBox {
    int left = 0, bottom = 0, right = 1, top = 1; // whole pixels, y up
};

BlackBox BoxOf(const FT_Outline& outline)
{
    if (outline.n_points == 0)
        return {};
    FT_BBox cbox;
    gdi::FreeType().Outline_Get_CBox(&outline, &cbox);
    BlackBox box { static_cast<int>(cbox.xMin >> 6), static_cast<int>(cbox.yMin >> 6),
        static_cast<int>((cbox.xMax + 63) >> 6), static_cast<int>((cbox.yMax + 63) >> 6) };
    if (box.right <= box.left)
        box.right = box.left + 1;
    if (box.top <= box.bottom)
        box.top = box.bottom + 1;
    return box;
}

// The glyph rendered to a 1-bit bitmap over its black box, rows top-down, each a whole number
// of DWORDs; nullopt when it would be too large.
std::optional<std::vector<BYTE>> MonoBitmap(FT_Outline& outline, const BlackBox& box)
{
    if (outline.n_points == 0)
        return std::vector<BYTE> {};
    const unsigned width = gdi::Width(box), rows = box.top - box.bottom;
    const int pitch = static_cast<int>((width + 31) / 32 * 4);
    if (static_cast<uint64_t>(pitch) * rows > kMaxBitmapBytes)
        return std::nullopt;
    std::vector<BYTE> bits(static_cast<size_t>(pitch) * rows);
    const gdi::FreeTypeCalls& ft = gdi::FreeType();
    FT_Bitmap bitmap;
    ft.Bitmap_Init(&bitmap);
    bitmap.width = width;
    bitmap.rows = rows;
    bitmap.pitch = pitch;
    bitmap.pixel_mode = FT_PIXEL_MODE_MONO;
    bitmap.num_grays = 2;
    bitmap.buffer = bits.data();
    ft.Outline_Translate(&outline, -box.left * 64, -box.bottom * 64);
    ft.Outline_Get_Bitmap(gdi::FontLibrary(), &outline, &bitmap);
    return bits;
}

DWORD Answer(const std::vector<BYTE>& data, DWORD cjBuffer, LPVOID pvBuffer)
{
    if (!pvBuffer || cjBuffer == 0)
        return static_cast<DWORD>(data.size());
    if (cjBuffer < data.size())
        return GDI_ERROR;
    std::memcpy(pvBuffer, data.data(), data.size());
    return static_cast<DWORD>(data.size());
}

} // namespace

DWORD WINAPI GetGlyphOutlineA(HDC hdc, UINT uChar, UINT fuFormat, LPGLYPHMETRICS lpgm, DWORD cjBuffer,
    LPVOID pvBuffer, const MAT2* lpmat2)
{
    return kernel::ExportBoundary(static_cast<DWORD>(GDI_ERROR), [&]() -> DWORD {
        const UINT format = fuFormat & ~static_cast<UINT>(GGO_GLYPH_INDEX | GGO_UNHINTED);
        if (!lpgm || !lpmat2 || (format != GGO_METRICS && format != GGO_BITMAP && format != GGO_NATIVE))
            return GDI_ERROR;
        auto ctx = gdi::TextContext::For(hdc);
        if (!ctx)
            return GDI_ERROR;
        const gdi::RealizedFont& font = ctx->Font();
        FT_Face face = font.File().Face();

        UINT glyph;
        int advance;
        if (fuFormat & GGO_GLYPH_INDEX) {
            glyph = uChar;
            advance = static_cast<int>(
                std::lround(font.File().AdvanceUnits(glyph) * font.EmX() / font.File().Info().unitsPerEm));
        } else {
            char16_t ch = gdi::DecodeCharCode(uChar, font.Encoding());
            glyph = font.File().GlyphIndex(ch);
            advance = font.Advance(ch);
            // An outline or a bitmap is a character drawn; its metrics are measuring.
            if (format != GGO_METRICS && font.Encoding().kind == gdi::CharEncoding::CodePage)
                gdi::NoteDrawnAsStored(std::u16string_view(&ch, 1));
        }

        auto lock = gdi::LockFontEngine();
        if (glyph >= static_cast<UINT>(face->num_glyphs)
            || font.LoadGlyph(glyph, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0
            || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
            return GDI_ERROR;
        FT_Outline outline {};
        const FT_Outline& loaded = face->glyph->outline;
        const gdi::FreeTypeCalls& ft = gdi::FreeType();
        if (ft.Outline_New(gdi::FontLibrary(), loaded.n_points, loaded.n_contours, &outline) != 0)
            return GDI_ERROR;
        struct OutlineOwner {
            FT_Outline* outline;
            ~OutlineOwner() { gdi::FreeType().Outline_Done(gdi::FontLibrary(), outline); }
        } owner { &outline };
        ft.Outline_Copy(&loaded, &outline);
        font.Synthesize(outline);
        const FT_Matrix rotation = RotationFor(font.Escapement());
        const FT_Matrix matrix = MatrixFrom(*lpmat2);
        ft.Outline_Transform(&outline, &rotation);
        ft.Outline_Transform(&outline, &matrix);

        const BlackBox box = BoxOf(outline);
        FT_Vector cell { advance * 64, 0 };
        ft.Vector_Transform(&cell, &rotation);
        ft.Vector_Transform(&cell, &matrix);
        lpgm->gmBlackBoxX = static_cast<UINT>(gdi::Width(box));
        lpgm->gmBlackBoxY = static_cast<UINT>(box.top - box.bottom);
        lpgm->gmptGlyphOrigin = { box.left, box.top };
        lpgm->gmCellIncX = static_cast<short>(std::lround(cell.x / 64.0));
        lpgm->gmCellIncY = static_cast<short>(std::lround(cell.y / 64.0));

        switch (format) {
        case GGO_NATIVE: {
            std::optional<std::vector<BYTE>> records = gdi::NativeOutlineRecords(outline);
            return records ? Answer(*records, cjBuffer, pvBuffer) : GDI_ERROR;
        }
        case GGO_BITMAP: {
            std::optional<std::vector<BYTE>> bits = MonoBitmap(outline, box);
            return bits ? Answer(*bits, cjBuffer, pvBuffer) : GDI_ERROR;
        }
        default:
            return 0;
        }
    });
}
