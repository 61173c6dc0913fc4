// The byte forms of metafiles: the placeable header's writer, the Windows metafile header and a
// bounded walk over its records, shared by the exports, the tools and the fuzz targets.
#pragma once

#include <metagfx32/Export.h>

#include <pravane/gdi/MetafileFile.h>
#include <win32/GdiMetafiles.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace metagfx {

// The placeable header in front of a Windows metafile file (gdi::PlaceableHeader, read by
// gdi::ReadPlaceableHeader).
constexpr uint32_t kPlaceableKey = gdi::kPlaceableKey;
constexpr size_t kPlaceableSize = gdi::kPlaceableBytes;
constexpr uint16_t kPlaceableUnitsPerInch = 2540;

// The header of a picture whose box is `bounds` in units of 1/`boundsPerInch` inch. Its 16-bit
// fields take the box at 2,540 units per inch where it fits there, else at the largest whole
// multiple of `leastPerInch` (the picture's own units per inch) that it fits at, down to those
// units themselves, so that a box in the picture's own units stays whole. Nothing, with the
// reason in `problem` when given, when no choice holds it or the units per inch are not from 1 to
// 65,535.
METAGFX32_API std::optional<std::array<uint8_t, kPlaceableSize>> FormatPlaceableHeader(
    const RECT& bounds, int boundsPerInch, int leastPerInch, std::string* problem = nullptr);
// The header of a picture whose box is given in its records' own units, `unitsPerInch` of them to
// the inch, written as given: readers draw the records' box at its size in inches. Nothing, with
// the reason in `problem` when given, when a value passes the header's 16-bit fields or the units
// per inch are not from 1 to 65,535.
METAGFX32_API std::optional<std::array<uint8_t, kPlaceableSize>> FormatPlaceableHeaderAsGiven(
    const RECT& box, int unitsPerInch, std::string* problem = nullptr);

// The metafile's window units per inch when it is placed in `box` (in 0.01 mm): its window's
// units over the box, the coarser axis's; the window in `window` when given. None without a
// window or for a box of no width or height.
METAGFX32_API std::optional<double> WindowUnitsPerInch(HMETAFILE wmf, const RECT& box, RECT* window);

// METAHEADER: 18 bytes.
constexpr size_t kMetaHeaderSize = 18;
struct MetaHeader {
    uint16_t type = 0; // 1 in memory, 2 on disk
    uint16_t headerWords = 0; // 9
    uint16_t version = 0;
    uint32_t sizeWords = 0; // the whole metafile, in 16-bit words
    uint16_t objects = 0;
    uint32_t maxRecordWords = 0;
};
// The header at the start of `bytes` when it is one: type 1 or 2 and 9 header words.
METAGFX32_API std::optional<MetaHeader> ReadMetaHeader(std::span<const std::byte> bytes);

// Exported so that the visitor's type is one type in the library that walks and in its caller's.
struct METAGFX32_API MetaRecord {
    uint16_t function = 0;
    std::span<const std::byte> params; // what follows rdSize and rdFunction in the record
};

// Hands each record to `visit` (which answers false to stop) up to the end record, the end of the
// metafile's mtSize words or of `bits`. False when the header or a record is damaged (a record
// shorter than 3 words or past the end).
METAGFX32_API bool WalkMetaRecords(
    std::span<const std::byte> bits, const std::function<bool(const MetaRecord&)>& visit);

} // namespace metagfx
