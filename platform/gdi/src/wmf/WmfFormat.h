// The Windows metafile form as the recorder writes it and the player reads it: the header, the
// record header and the function numbers of the records, as the published format numbers them.
//
// A metafile is a 9-word header, then records, the last of them the end record. Each record is
// its size in 16-bit words (3 for the record header itself) as a 32-bit value, its function, and
// its parameters as 16-bit words (read through pravane/gdi/MetafileRecords.h). Points stand alone as (y, x);
// point lists are (x, y) pairs. Objects the records create go into a table in the lowest free slot, and other
// records name them by slot.
#pragma once

#include <win32/GdiMetafiles.h>

#include <pravane/gdi/MetafileRecords.h>

#include <cstdint>

namespace gdi::wmf {

constexpr uint16_t kHeaderWords = 9;
constexpr uint16_t kMemoryType = 1; // mtType: in memory
constexpr uint16_t kDiskType = 2; // mtType: on disk
constexpr uint16_t kVersion = 0x0300; // with DIB records

// The 16-bit LOGFONT of CREATEFONTINDIRECT: nine fields, then a face of 32 bytes.
constexpr uint32_t kLogFontBytes = 18;
constexpr uint32_t kFaceBytes = 32;

// A region object of CREATEREGION: a header of ten words, then its scans.
constexpr uint16_t kRegionObjectType = 6;

} // namespace gdi::wmf
