// The object records the recorder writes: pens, brushes, fonts and palettes as their logical
// forms (stock objects too, which a metafile cannot name), regions as their scans.
#include "WmfObjects.h"

#include "Brush.h"
#include "FontObject.h"
#include "LogFontFields.h"
#include "MetafileBitmaps.h"
#include "Palette.h"
#include "Pen.h"

#include <algorithm>
#include <cstring>

namespace gdi::wmf {
namespace {

void WritePen(RecordWriter& out, const Pen& pen)
{
    out.Begin(META_CREATEPENINDIRECT);
    out.UWord(static_cast<uint16_t>(pen.FullStyle()));
    out.Word(pen.Width()); // the width as a point: x, then an unused y
    out.Word(0);
    out.DWord(pen.Color());
    out.End();
}

// Pattern brushes carry their pattern as a DIB: monochrome ones as 1-bit pictures, which take
// the text and background colours where they are drawn, others as 24-bit pictures.
void WritePatternBrush(RecordWriter& out, const Brush& brush)
{
    const LONG width = brush.PatternWidth();
    const LONG height = brush.PatternHeight();
    const std::vector<Pixel>& pattern = brush.Pattern();
    out.Begin(META_DIBCREATEPATTERNBRUSH);
    if (!brush.IsMonochromePattern()) {
        out.UWord(BS_DIBPATTERNPT);
        out.UWord(DIB_RGB_COLORS);
        AppendDib24(out, pattern, width, height);
        out.End();
        return;
    }
    out.UWord(BS_PATTERN);
    out.UWord(DIB_RGB_COLORS);
    out.Bytes(PackDib1(pattern, width, height));
    out.End();
}

void WriteBrush(RecordWriter& out, const Brush& brush)
{
    if (!brush.Pattern().empty()) {
        WritePatternBrush(out, brush);
        return;
    }
    out.Begin(META_CREATEBRUSHINDIRECT);
    out.UWord(static_cast<uint16_t>(brush.Style()));
    out.DWord(brush.Color());
    out.UWord(static_cast<uint16_t>(brush.Hatch()));
    out.End();
}

void WriteFont(RecordWriter& out, const LOGFONTA& font)
{
    out.Begin(META_CREATEFONTINDIRECT);
    for (LONG v : LogFontNumbers(font))
        out.Word(v);
    out.Bytes(LogFontBytes(font));
    uint8_t face[kFaceBytes] {};
    const size_t length = strnlen(font.lfFaceName, sizeof(font.lfFaceName));
    std::memcpy(face, font.lfFaceName, std::min<size_t>(length, kFaceBytes - 1));
    out.Bytes(face);
    out.End();
}

void WritePalette(RecordWriter& out, const Palette& palette)
{
    const auto& entries = palette.Entries();
    const size_t count = std::min<size_t>(entries.size(), 0xFFFF);
    out.Begin(META_CREATEPALETTE);
    out.UWord(0x0300);
    out.UWord(static_cast<uint16_t>(count));
    for (size_t i = 0; i < count; ++i) {
        const PALETTEENTRY& e = entries[i];
        const uint8_t bytes[4] = { e.peRed, e.peGreen, e.peBlue, e.peFlags };
        out.Bytes(bytes);
    }
    out.End();
}

} // namespace

bool WriteCreateObject(RecordWriter& out, const ObjectBase& object)
{
    switch (object.Kind()) {
    case kernel::HandleKind::Pen:
    case kernel::HandleKind::ExtPen:
        WritePen(out, static_cast<const Pen&>(object));
        return true;
    case kernel::HandleKind::Brush:
        WriteBrush(out, static_cast<const Brush&>(object));
        return true;
    case kernel::HandleKind::Font:
        WriteFont(out, static_cast<const Font&>(object).LogFont());
        return true;
    case kernel::HandleKind::Palette:
        WritePalette(out, static_cast<const Palette&>(object));
        return true;
    default:
        return false;
    }
}

void WriteCreateSolidBrush(RecordWriter& out, COLORREF color)
{
    out.Begin(META_CREATEBRUSHINDIRECT);
    out.UWord(BS_SOLID);
    out.DWord(color);
    out.UWord(0);
    out.End();
}

void WriteCreatePatternBrush(RecordWriter& out, std::span<const Pixel> pixels, LONG width, LONG height)
{
    out.Begin(META_DIBCREATEPATTERNBRUSH);
    out.UWord(BS_DIBPATTERNPT);
    out.UWord(DIB_RGB_COLORS);
    AppendDib24(out, pixels, width, height);
    out.End();
}

// A region object: a header of ten words (chain, type, count, size, scan count, widest scan,
// bounds), then per band its span count ×2, top, bottom, the spans' left and right ends, and the
// count again.
void WriteCreateRegion(RecordWriter& out, const Region& region)
{
    const auto& bands = region.Bands();
    size_t bytes = 22;
    size_t widest = 0;
    for (const Band& band : bands) {
        bytes += 8 + 4 * band.spans.size();
        widest = std::max(widest, band.spans.size() * 2);
    }
    const RECT bounds = region.Bounds();
    out.Begin(META_CREATEREGION);
    out.UWord(0);
    out.UWord(kRegionObjectType);
    out.DWord(0);
    out.UWord(static_cast<uint16_t>(std::min<size_t>(bytes, 0xFFFF)));
    out.UWord(static_cast<uint16_t>(std::min<size_t>(bands.size(), 0xFFFF)));
    out.UWord(static_cast<uint16_t>(std::min<size_t>(widest, 0xFFFF)));
    out.Word(bounds.left);
    out.Word(bounds.top);
    out.Word(bounds.right);
    out.Word(bounds.bottom);
    for (const Band& band : bands) {
        const auto count = static_cast<uint16_t>(band.spans.size() * 2);
        out.UWord(count);
        out.Word(band.top);
        out.Word(band.bottom);
        for (const Span& span : band.spans) {
            out.Word(span.left);
            out.Word(span.right);
        }
        out.UWord(count);
    }
    out.End();
}

void AppendDib24(RecordWriter& out, std::span<const Pixel> pixels, LONG width, LONG height)
{
    out.Bytes(PackDib24(pixels, width, height));
}

} // namespace gdi::wmf
