// Writing a tree of storages and streams as a whole version 3 compound file.
#pragma once

#include "storage/CompoundEntry.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ole {

// Where a file is written: its size first, then its bytes in order. Large streams are handed
// over from the tree as they are, without a copy of the whole file.
class CompoundFileSink {
public:
    virtual bool Begin(uint64_t fileSize) = 0;
    virtual bool Append(std::span<const uint8_t> bytes) = 0;
    // A large stream's bytes that stay in a file: by default read back a block at a time and
    // appended.
    virtual bool AppendStored(const StoredBytes& bytes);

protected:
    ~CompoundFileSink() = default;
};

// Writes the file: the data of large streams first, then the mini stream, the mini FAT, the
// directory, the FAT and the DIFAT sectors, each chain in consecutive sectors. Siblings form a
// balanced red-black tree. False when a stream is past 4 GB, the file past the sector numbers,
// or the sink fails.
bool WriteCompoundFile(const CompoundEntry& root, CompoundFileSink& sink);

// Whether every large stream below `root` lies in `file` as one run exactly where
// WriteCompoundFile places it, and `file` holds no other appended bytes: writing the file over
// it then leaves those bytes where they are.
bool LargeStreamsInPlace(const CompoundEntry& root, const BackingFile& file);

// The file's bytes in memory; empty where WriteCompoundFile fails.
std::optional<std::vector<uint8_t>> WriteCompoundFile(const CompoundEntry& root);

} // namespace ole
