// Thumbnails of item files kept across layouts and library changes. An entry is known by the
// file's path, size and modification time, so a changed file is read afresh. Listing a library
// asks only whether a file looks like an item (its magic and its thumbnail's header, read in a
// few bytes); the thumbnail itself is decoded when a cell first shows it.
#pragma once

#include <zqlib/Export.h>
#include <zqlib/Pictures.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace zqlib {

// What a directory entry tells about an item file.
struct ItemFileStamp {
    std::string path;
    uint64_t size = 0;
    uint64_t modified = 0; // the last write time as the folder search gives it

    bool operator==(const ItemFileStamp&) const = default;
};

// One entry of the thumbnail list (its item data): the file, and its thumbnail once drawn.
struct ThumbEntry {
    ItemFileStamp stamp;
    std::unique_ptr<DDib> thumb;
    bool unreadable = false; // the thumbnail failed to decode: the entry is to be dropped
};

// Exported for the tests and benchmarks, which start cold and count decodes.
class ZQLIB_API ThumbCache {
public:
    // The one cache of the process (the user-interface thread's).
    static ThumbCache& Instance();

    // Whether the file starts with the item magic and a thumbnail whose bitmap header is sound
    // and fits in the file.
    bool IsListable(const ItemFileStamp& stamp);
    // Copies the file's thumbnail into `out` (which holds nothing); false when it cannot be
    // read, which is remembered for this stamp.
    bool CopyThumbnail(const ItemFileStamp& stamp, DDib& out);

    // Forgets everything; for tests and benchmarks that start cold.
    void Clear();
    // Files whose thumbnail was decoded since the last Clear.
    size_t DecodeCount() const { return m_decodes; }

    // Decoded thumbnails kept at most; past it the oldest decoded ones are dropped.
    static constexpr size_t kMaxDecoded = 2048;

private:
    enum class State { Listable, Rejected, Decoded, Unreadable };
    struct Entry {
        uint64_t size = 0;
        uint64_t modified = 0;
        State state = State::Rejected;
        std::unique_ptr<DDib> thumb;
        uint64_t decodedAt = 0; // the decode's sequence number, for dropping the oldest
    };

    Entry& Lookup(const ItemFileStamp& stamp);
    void DropOldestDecoded();

    std::unordered_map<std::string, Entry> m_entries;
    size_t m_decoded = 0;
    uint64_t m_sequence = 0;
    size_t m_decodes = 0;
};

} // namespace zqlib
