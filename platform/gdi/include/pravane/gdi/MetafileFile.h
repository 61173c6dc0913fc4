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
