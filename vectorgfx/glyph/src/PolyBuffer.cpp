// The polygon buffer's bytes: header fields, the contour counts, then the points.
#include "PolyBuffer.h"

#include <jvglyph32/jvglyph32.h>

#include <pravane/kernel/ByteWriter.h>
#include <pravane/kernel/Guards.h>

#include <algorithm>
#include <cstring>

namespace glyph {
namespace {

void WriteS32(kernel::ByteWriter& out, LONG value)
{
    out.WriteU32LE(static_cast<uint32_t>(value));
}

} // namespace

HGLOBAL MakePolyBuffer(const GlyphPolygons& glyph)
{
    static_assert(POLYBUF_CONTOUR_POINTS + POLYBUF_MAX_CONTOURS * 4 == POLYBUF_POINTS);
    kernel::ByteWriter out;
    WriteS32(out, POLYBUF_POINTS);
    WriteS32(out, glyph.cell.x);
    WriteS32(out, glyph.cell.y);
    WriteS32(out, glyph.cellSize.cx);
    WriteS32(out, glyph.cellSize.cy);
    WriteS32(out, glyph.blackTop);
    WriteS32(out, glyph.blackHeight);
    WriteS32(out, glyph.originX);
    WriteS32(out, glyph.blackWidth);
    WriteS32(out, glyph.advance);
    WriteS32(out, static_cast<LONG>(glyph.contourPoints.size()));
    WriteS32(out, static_cast<LONG>(glyph.points.size()));
    for (size_t i = 0; i < POLYBUF_MAX_CONTOURS; ++i)
        WriteS32(out, i < glyph.contourPoints.size() ? glyph.contourPoints[i] : 0);
    for (const POINT& p : glyph.points) {
        WriteS32(out, p.x);
        WriteS32(out, p.y);
    }

    const std::vector<uint8_t>& bytes = out.Bytes();
    kernel::GlobalMemory block(
        GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, std::max<size_t>(bytes.size(), POLYBUF_SIZE)));
    if (!block)
        return nullptr;
    kernel::GlobalLockGuard locked(block.Get());
    if (!locked)
        return nullptr;
    std::memcpy(locked.Get(), bytes.data(), bytes.size());
    return block.Detach();
}

} // namespace glyph
