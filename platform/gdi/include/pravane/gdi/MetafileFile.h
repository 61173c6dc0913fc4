// Windows metafiles as files hold them, read one way wherever one comes in from a file. A
// placeable header may come first (22 bytes: key 0x9AC6CDD7, handle, box, units per inch,
// reserved, checksum), and the size the metafile header states may run past the file's end, as
// from writers that count the placeable header in it: such a metafile ends with the file.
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
};

// The place from the file's first bytes (kWmfFileHeadBytes suffice) and its whole size; nothing
// when no metafile header comes there, or it states less than the header itself.
PLATFORM_API std::optional<WmfFilePlace> PlaceWmfInFile(std::span<const std::byte> head, uint64_t fileSize);

// Makes the header at the start of `metafile` state the bytes' own size, so that a metafile cut
// at the file's end says what it holds. `metafile` holds a header, as placed above.
PLATFORM_API void StateWmfSize(std::span<BYTE> metafile);

// The metafile of a whole file's bytes, placed as above, stating its own size.
PLATFORM_API std::optional<std::vector<BYTE>> WmfOfFile(std::span<const std::byte> file);

// The same behind the file's placeable header when it has one, which gives a picture its size.
PLATFORM_API std::optional<std::vector<BYTE>> PlacedWmfOfFile(std::span<const std::byte> file);

} // namespace gdi
