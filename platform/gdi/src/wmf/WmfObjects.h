// The object records of Windows metafiles: what the recorder writes for a pen, brush, font,
// palette or region it puts in the table, and the packed DIBs of picture records.
#pragma once

#include "WmfWriter.h"

#include <platform/GdiRegion.h>
#include <platform/GdiSurface.h>

#include <span>

struct tagLOGFONTA;

namespace gdi {

class Brush;
class ObjectBase;
class Palette;
class Pen;

namespace wmf {

// The record that creates `object` in the table: CREATEPENINDIRECT, CREATEBRUSHINDIRECT or
// DIBCREATEPATTERNBRUSH, CREATEFONTINDIRECT, CREATEPALETTE. False for kinds a metafile cannot
// select (bitmaps, regions).
bool WriteCreateObject(RecordWriter& out, const ObjectBase& object);
void WriteCreateSolidBrush(RecordWriter& out, COLORREF color);
// A brush whose pattern is `pixels` (top-down rows): the checker of focus rectangles.
void WriteCreatePatternBrush(RecordWriter& out, std::span<const Pixel> pixels, LONG width, LONG height);
// CREATEREGION of a region in the units it is given.
void WriteCreateRegion(RecordWriter& out, const Region& region);

// A packed 24-bit DIB (40-byte header, bottom-up rows) of top-down surface pixels.
void AppendDib24(RecordWriter& out, std::span<const Pixel> pixels, LONG width, LONG height);

} // namespace wmf
} // namespace gdi
