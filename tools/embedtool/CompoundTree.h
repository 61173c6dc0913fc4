// Compound files for embedtool: opening bytes as one, listing its tree, reading a stream by its
// path, and packing bytes into a new one.
#pragma once

#include <win32/Storage.h>

#include <pravane/ole/ComPtr.h>

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace embedtool {

using Bytes = std::vector<uint8_t>;

// Whether the file `path` starts as a compound file does; false, with `problem` set, when it
// cannot be read as an input.
bool IsCompoundFileOnDisk(const std::string& path, std::string& problem);
// A byte array over global memory holding `bytes`; null when memory runs out.
ole::ComPtr<ILockBytes> LockBytesOf(std::span<const uint8_t> bytes);
// The root storage of the compound file at `path`, read from disk as its streams are asked
// for; null, with `problem` set, when it is none.
ole::ComPtr<IStorage> OpenCompoundFileOnDisk(const std::string& path, std::string& problem);
// The root storage of the compound file in `bytes`; null, with `problem` set, when it is none.
ole::ComPtr<IStorage> OpenCompoundFile(ILockBytes* bytes, std::string& problem);
// One line per element below the root, in the tree's order: "PATH<TAB>storage<TAB>{CLASS}" or
// "PATH<TAB>stream<TAB>SIZE"; the root's own class first as "/<TAB>storage<TAB>{CLASS}". A control
// character in a name is shown as "\xNN".
std::vector<std::string> ListTree(IStorage* root);
// Walks the tree as ListTree does; false, with `problem` set to the first damage the reader
// met, when an element could not be read.
bool WalkTree(IStorage* root, std::string& problem);
// Copies the stream at `path` (names joined by '/', written as `ListTree` shows them) to `out` a block at a
// time; false, with `problem` set, when it is missing or cannot be read (the caller checks `out` for errors).
bool CopyStreamAt(IStorage* root, const std::string& path, std::FILE* out, std::string& problem);
// Replaces the file `output` by a new compound file holding the file `input` as the stream at
// `path`, its storages made on the way; false, with `problem` set, when it cannot be made (the
// output is then as it was) or when only its folder's sync failed once it was in place. The
// input goes through a block at a time into the new file.
bool PackStream(
    const std::string& path, const std::string& input, const std::string& output, std::string& problem);
// The class id's braced text.
std::string ClassText(const CLSID& clsid);

} // namespace embedtool
