// Compound files for embedtool: opening bytes as one, listing its tree, reading a stream by its
// path, and packing bytes into a new one.
#pragma once

#include <win32/Storage.h>

#include <pravane/kernel/Guards.h>
#include <pravane/ole/ComPtr.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace embedtool {

using Bytes = std::vector<uint8_t>;

// Whether the bytes start as a compound file does.
bool IsCompoundFile(std::span<const uint8_t> bytes);
// A byte array over global memory holding `bytes`; null when memory runs out.
ole::ComPtr<ILockBytes> LockBytesOf(std::span<const uint8_t> bytes);
// A byte array over global memory holding the file `path`, read into it straight; null, with
// `problem` set, when it cannot be read or is larger than the tools read.
ole::ComPtr<ILockBytes> LockBytesOfFile(const std::string& path, std::string& problem);
// The root storage of the compound file in `bytes`; null, with `problem` set, when it is none.
ole::ComPtr<IStorage> OpenCompoundFile(ILockBytes* bytes, std::string& problem);
// One line per element below the root, in the tree's order: "PATH<TAB>storage<TAB>{CLASS}" or
// "PATH<TAB>stream<TAB>SIZE"; the root's own class first as "/<TAB>storage<TAB>{CLASS}".
std::vector<std::string> ListTree(IStorage* root);
// Copies the stream at `path` (names joined by '/') to `out` a block at a time; false, with
// `problem` set, when it is missing or cannot be read (the caller checks `out` for errors).
bool CopyStreamAt(IStorage* root, const std::string& path, std::FILE* out, std::string& problem);
// A new compound file holding the file `input` as the stream at `path`, its storages made on
// the way, in a byte array over global memory; null, with `problem` set, when it cannot be made.
// The input goes into the stream a block at a time, without a copy of its own.
ole::ComPtr<ILockBytes> PackStream(const std::string& path, const std::string& input, std::string& problem);
// The bytes of a byte array over global memory, locked while the view lives.
class LockedBytes {
public:
    explicit LockedBytes(ILockBytes* bytes);
    std::span<const uint8_t> Get() const { return m_bytes; }

private:
    std::optional<kernel::GlobalLockGuard> m_lock;
    std::span<const uint8_t> m_bytes;
};
// The class id's braced text.
std::string ClassText(const CLSID& clsid);

} // namespace embedtool
