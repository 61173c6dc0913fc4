// The tree of a compound file in memory: storages holding named storages and streams, streams
// holding their bytes. Readers and writers of the file form and the storage objects share it.
#pragma once

#include "storage/StoredBytes.h"

#include <win32/OleTypes.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ole {

enum class EntryType : uint8_t { Storage = 1, Stream = 2, Root = 5 };

// Names are at most 31 UTF-16 units and sort as the file form orders siblings: shorter names
// first, then unit by unit after upper-casing, so names differing only in case are one name.
constexpr size_t kMaxEntryNameUnits = 31;
struct EntryNameLess {
    using is_transparent = void;
    bool operator()(std::u16string_view a, std::u16string_view b) const;
};

// Whether `name` may name an element: 1 to 31 units, none of them '/', '\\', ':' or '!'.
bool IsValidEntryName(std::u16string_view name);

struct CompoundEntry {
    EntryType type = EntryType::Stream;
    std::u16string name;
    CLSID clsid {};
    uint32_t stateBits = 0;
    std::vector<uint8_t> data; // a stream's bytes in memory
    // A stream's bytes in a file instead, when set (`data` is empty then).
    std::optional<StoredBytes> stored;
    std::map<std::u16string, std::shared_ptr<CompoundEntry>, EntryNameLess> children; // a storage's
    // Set while a storage or stream object has the element open (sharing is exclusive).
    bool open = false;

    bool IsStorage() const { return type != EntryType::Stream; }
    uint64_t Size() const { return stored ? stored->size : data.size(); }
    // Brings stored bytes into memory, for changes other than appending; false when the file
    // fails to give them back.
    bool Materialize();
    // A copy of the element and everything below it, none of it open.
    std::shared_ptr<CompoundEntry> DeepCopy() const;
    // Takes the class, state bits, bytes and children of `other`, keeping name and open state.
    void TakeContents(CompoundEntry&& other);
};

// A root storage with nothing in it.
std::shared_ptr<CompoundEntry> MakeRootEntry();

} // namespace ole
