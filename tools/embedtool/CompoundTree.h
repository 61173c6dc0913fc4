// Compound files for embedtool: opening bytes as one, listing its tree, reading a stream by its
// path, and packing bytes into a new one.
#pragma once

#include <win32/Storage.h>

#include <pravane/ole/ComPtr.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace embedtool {

using Bytes = std::vector<uint8_t>;

// Whether the bytes start as a compound file does.
bool IsCompoundFile(const Bytes& bytes);
// The root storage of the compound file in `bytes`; null, with `problem` set, when it is none.
ole::ComPtr<IStorage> OpenCompoundFile(const Bytes& bytes, std::string& problem);
// One line per element below the root, in the tree's order: "PATH<TAB>storage<TAB>{CLASS}" or
// "PATH<TAB>stream<TAB>SIZE"; the root's own class first as "/<TAB>storage<TAB>{CLASS}".
std::vector<std::string> ListTree(IStorage* root);
// The stream at `path` (names joined by '/'); nothing, with `problem` set, when it is missing.
std::optional<Bytes> ReadStreamAt(IStorage* root, const std::string& path, std::string& problem);
// A new compound file holding `data` as the stream at `path`, its storages made on the way.
std::optional<Bytes> PackStream(const std::string& path, const Bytes& data, std::string& problem);
// The class id's braced text.
std::string ClassText(const CLSID& clsid);

} // namespace embedtool
