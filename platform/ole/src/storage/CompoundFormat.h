// The layout of a version 3 compound file: a 512-byte header, then 512-byte sectors numbered
// from 0, chained through the sector allocation table (FAT). Streams below 4,096 bytes live in
// 64-byte mini sectors inside the mini stream (the root entry's stream), chained through the
// mini FAT. The header lists the first 109 FAT sectors; DIFAT sectors list the rest, 127 each
// with the next DIFAT sector last.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace ole::cfb {

constexpr size_t kHeaderSize = 512;
constexpr size_t kSectorSize = 512;
constexpr uint16_t kSectorShift = 9;
constexpr size_t kMiniSectorSize = 64;
constexpr uint16_t kMiniSectorShift = 6;
constexpr uint32_t kMiniStreamCutoff = 4096;
constexpr size_t kEntrySize = 128;
constexpr size_t kEntriesPerSector = kSectorSize / kEntrySize;
constexpr size_t kIdsPerSector = kSectorSize / 4;
constexpr size_t kHeaderDifatCount = 109;
constexpr size_t kIdsPerDifatSector = kIdsPerSector - 1;

constexpr std::array<uint8_t, 8> kSignature = { 0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1 };
constexpr uint16_t kMinorVersion = 0x003E;
constexpr uint16_t kMajorVersion = 3;
constexpr uint16_t kByteOrderMark = 0xFFFE;

// Sector numbers above kMaxRegularSector mark chain ends and the table's own sectors.
constexpr uint32_t kMaxRegularSector = 0xFFFFFFFA;
constexpr uint32_t kDifatSector = 0xFFFFFFFC;
constexpr uint32_t kFatSector = 0xFFFFFFFD;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFreeSector = 0xFFFFFFFF;
// A directory entry link to nothing.
constexpr uint32_t kNoEntry = 0xFFFFFFFF;

// Header fields, by offset.
namespace header {
constexpr size_t kMinorVersion = 24;
constexpr size_t kMajorVersion = 26;
constexpr size_t kByteOrder = 28;
constexpr size_t kSectorShift = 30;
constexpr size_t kMiniSectorShift = 32;
constexpr size_t kFatSectorCount = 44;
constexpr size_t kFirstDirectorySector = 48;
constexpr size_t kMiniStreamCutoff = 56;
constexpr size_t kFirstMiniFatSector = 60;
constexpr size_t kMiniFatSectorCount = 64;
constexpr size_t kFirstDifatSector = 68;
constexpr size_t kDifatSectorCount = 72;
constexpr size_t kDifat = 76;
} // namespace header

// Directory entry fields, by offset within the 128-byte entry.
namespace entry {
constexpr size_t kName = 0;
constexpr size_t kNameBytes = 64;
constexpr size_t kNameLength = 64;
constexpr size_t kType = 66;
constexpr size_t kColor = 67;
constexpr size_t kLeftSibling = 68;
constexpr size_t kRightSibling = 72;
constexpr size_t kChild = 76;
constexpr size_t kClsid = 80;
constexpr size_t kStateBits = 96;
constexpr size_t kStartSector = 116;
constexpr size_t kStreamSize = 120;
} // namespace entry

enum class EntryColor : uint8_t { Red = 0, Black = 1 };

} // namespace ole::cfb
