// Windows metafiles as files hold them, read one way wherever one comes in from a file. A
// placeable header may come first (22 bytes: key 0x9AC6CDD7, handle, box, units per inch,
// reserved, checksum), and the size the metafile header states may run past the file's end, as
// from writers that count the placeable header in it: such a metafile ends with the file when
// its records there end with the end record; otherwise it was cut short (by a full disk or an
// interrupted copy), which the readers here report instead of taking the part there as whole. A
// stated size that ends the records before the end record while the file goes on is damage too.
#pragma once

#include <pravane/gdi/MetafileRecords.h>

#include <win32/WinTypes.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace gdi {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableBytes = 22;

// The placeable header, little-endian: key, handle 0, the box as four 16-bit values, units per
// inch, 4 reserved bytes, and a checksum, the XOR of the ten 16-bit words before it.
struct PlaceableHeader {
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    uint16_t unitsPerInch = 0;
    uint16_t checksum = 0; // as stored
    uint16_t computed = 0; // the XOR of the ten words before it, as read
};

// The one reader of the header: the one at the start of `bytes` when its key is there, whole;
// the checksum is not checked.
PLATFORM_API std::optional<PlaceableHeader> ReadPlaceableHeader(std::span<const std::byte> bytes);
// Enough of a file's start to place its metafile.
constexpr size_t kWmfFileHeadBytes = kPlaceableBytes + kWmfHeaderBytes;

// Where a file's metafile lies: after the placeable header when there is one, for the size its
// header states, cut at the file's end to whole words.
struct WmfFilePlace {
    bool placeable = false;
    size_t offset = 0; // 0, or kPlaceableBytes after a placeable header
    size_t size = 0; // the metafile's bytes, its header included
    uint64_t stated = 0; // the size its header states, in bytes
    uint64_t there = 0; // the bytes the file holds from the metafile on, cut to whole words
};

// A metafile whose records do not end with the end record where its bytes end: they end before
// its stated size (cut short), or its stated size ends them before the file does. What it states
// and what the file holds, in bytes.
struct WmfShortfall {
    uint64_t stated = 0;
    uint64_t there = 0;
};

// The place from the file's first bytes (kWmfFileHeadBytes suffice) and its whole size; nothing
// when no metafile header comes there, or it states less than the header itself.
PLATFORM_API std::optional<WmfFilePlace> PlaceWmfInFile(std::span<const std::byte> head, uint64_t fileSize);

// Whether the metafile at `place`, `metafile` being its bytes there, is cut short: the one check
// every reader of metafile files makes (reported as damage when it is).
PLATFORM_API std::optional<WmfShortfall> WmfCutShort(
    const WmfFilePlace& place, std::span<const BYTE> metafile);

// Makes the header at the start of `metafile` state the bytes' own size, so that a metafile cut
// at the file's end says what it holds. `metafile` holds a header, as placed above.
PLATFORM_API void StateWmfSize(std::span<BYTE> metafile);

// A whole file's metafile, placed as above, stating its own size, and whether it was cut short.
struct WmfFileContents {
    std::vector<BYTE> metafile;
    bool placeable = false;
    std::optional<WmfShortfall> cutShort;
};
// For readers that show what a damaged file holds; nothing when no metafile is found there.
PLATFORM_API std::optional<WmfFileContents> ReadWmfFile(std::span<const std::byte> file);

// The metafile of a whole file's bytes, as above; nothing when there is none or it is cut short
// (then `cut`, when given, says by how much).
PLATFORM_API std::optional<std::vector<BYTE>> WmfOfFile(
    std::span<const std::byte> file, WmfShortfall* cut = nullptr);

// The same behind the file's placeable header when it has one, which gives a picture its size.
PLATFORM_API std::optional<std::vector<BYTE>> PlacedWmfOfFile(
    std::span<const std::byte> file, WmfShortfall* cut = nullptr);

} // namespace gdi
