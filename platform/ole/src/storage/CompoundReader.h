// Reading a compound file from outside into a tree of storages and streams.
#pragma once

#include "storage/CompoundEntry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace ole {

// Storages nest at most this deep in a file we read, so that walking a tree never runs out of
// stack.
constexpr int kMaxStorageDepth = 256;

// The file's tree, each stream's bytes read; empty when the file is damaged. Reading is
// bounded by the file: every sector number is checked, each sector belongs to one chain at
// most (so chains cannot loop), the directory is walked with every entry visited once, and
// nothing larger than the file is allocated.
std::optional<std::shared_ptr<CompoundEntry>> ReadCompoundFile(std::span<const uint8_t> file);
// The same for a file of `size` bytes on disk, read as far as its tables and small streams go:
// large streams stay in the file as runs of it, read when asked.
std::optional<std::shared_ptr<CompoundEntry>> ReadCompoundFile(
    std::shared_ptr<BackingFile> file, uint64_t size);

} // namespace ole
