// What library folders list and the thumbnails of their item files, kept across layouts,
// library changes and windows. A file is known by its path, size and modification time, so a
// changed file is read afresh. Listing a library asks only whether a file looks like an item
// (its magic and its thumbnail's header, read in a few bytes); the thumbnail itself is decoded
// when a cell first shows it.
#pragma once

#include <zqlib/Export.h>
#include <zqlib/Pictures.h>

#include <pravane/kernel/Guards.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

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
    bool stampCurrent = true; // false: from a kept listing, asked again before the thumbnail is used
    bool unreadable = false; // the thumbnail failed to decode: the entry is to be dropped
};

// An item file a folder listing found.
struct ListedItem {
    std::string name;
    ItemFileStamp stamp;
};

// The listable items of a library folder, in the folder's order.
using FolderListing = std::vector<ListedItem>;

// Exported for the tests and benchmarks, which start cold and count decodes.
class ZQLIB_API ThumbCache {
public:
    // The one cache of the process (the user-interface thread's).
    static ThumbCache& Instance();

    // The items of `folder` (a path ending in a separator) that pass IsListable. A listing is
    // kept and answered again while the folder's own last write time stands (adding, removing
    // or renaming an item changes it) and once that time lies kSettleSeconds in the past, so
    // that a change within the file system's time step cannot hide behind it. An item rewritten
    // in place leaves the folder's time alone: its stamp is asked again (RefreshStamp) when its
    // cell first shows. `kept` tells whether the answer is such an earlier listing.
    std::shared_ptr<const FolderListing> ListFolder(const std::string& folder, bool& kept);
    // Reads the file's size and time into `stamp`; false when it is gone or is a folder.
    static bool RefreshStamp(ItemFileStamp& stamp);

    // Whether the file starts with the item magic and a thumbnail whose bitmap header is sound
    // and fits in the file.
    bool IsListable(const ItemFileStamp& stamp);
    // Copies the file's thumbnail into `out` (which holds nothing); false when it cannot be
    // read, which is remembered for this stamp.
    bool CopyThumbnail(const ItemFileStamp& stamp, DDib& out);
    // The file's thumbnail drawn into a cell of `size` filled with `background`, as a packed
    // 32-bit DIB that a paint copies as it stands; the cache owns it until the file's entry
    // next changes. Null when the thumbnail cannot be read (remembered as above).
    HGLOBAL CellImage(const ItemFileStamp& stamp, CSize size, COLORREF background);

    // Forgets everything; for tests and benchmarks that start cold.
    void Clear();
    // Files whose thumbnail was decoded since the last Clear.
    size_t DecodeCount() const { return m_decodes; }
    // Folders read whole since the last Clear.
    size_t FolderReadCount() const { return m_folderReads; }

    // Decoded thumbnails kept at most; past it the oldest decoded ones are dropped.
    static constexpr size_t kMaxDecoded = 2048;
    // Folder listings kept at most; past it they are all dropped.
    static constexpr size_t kMaxListings = 64;
    // How long a folder's time must have stood before a listing of it is kept: the coarsest
    // step of the file systems' times (two seconds), so that no later change can share it.
    static constexpr int64_t kSettleSeconds = 2;

private:
    enum class State { Listable, Rejected, Decoded, Unreadable };
    struct Entry {
        uint64_t size = 0;
        uint64_t modified = 0;
        State state = State::Rejected;
        std::unique_ptr<DDib> thumb;
        uint64_t decodedAt = 0; // the decode's sequence number, for dropping the oldest
        kernel::GlobalMemory cell; // the thumbnail drawn into its cell, once a paint asked
        CSize cellSize;
        COLORREF cellBackground = 0;
    };

    struct KeptListing {
        uint64_t folderModified = 0; // the folder's last write time when it was read
        std::shared_ptr<const FolderListing> listing;
    };

    Entry& Lookup(const ItemFileStamp& stamp);
    // The file's entry with its thumbnail decoded; null when it cannot be read.
    Entry* Decoded(const ItemFileStamp& stamp);
    void DropOldestDecoded();
    std::shared_ptr<FolderListing> ReadFolder(const std::string& folder);

    std::unordered_map<std::string, Entry> m_entries;
    std::unordered_map<std::string, KeptListing> m_listings;
    size_t m_folderReads = 0;
    size_t m_decoded = 0;
    uint64_t m_sequence = 0;
    size_t m_decodes = 0;
};

} // namespace zqlib
