// ThumbCache: the folder listings, the bounded check that lists an item file, and the decoded
// thumbnails.
#include "ThumbCache.h"

#include "FileHandles.h"
#include "ItemSupport.h"

#include <zqlib/LibItems.h>

#include <classlib/Dc.h>
#include <classlib/Time.h>
#include <dib/Dib.h>
#include <dib/BmpFile.h>
#include <win32/Files.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace zqlib {

namespace {

uint64_t FileTimeValue(const FILETIME& time)
{
    return (uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

uint64_t FileSizeOf(const WIN32_FIND_DATAA& found)
{
    return (uint64_t(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
}

// The entry `path` names, as a folder search describes it. A name that reads as a pattern is
// matched exactly among what the search finds.
std::optional<WIN32_FIND_DATAA> FindEntry(const std::string& path)
{
    const size_t separator = path.find_last_of("\\/");
    const char* name = path.c_str() + (separator == std::string::npos ? 0 : separator + 1);
    WIN32_FIND_DATAA found {};
    HANDLE search = FindFirstFileA(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return std::nullopt;
    bool matched = std::strcmp(found.cFileName, name) == 0;
    while (!matched && FindNextFileA(search, &found))
        matched = std::strcmp(found.cFileName, name) == 0;
    FindClose(search);
    return matched ? std::optional(found) : std::nullopt;
}

// The thumbnail drawn at `size` over `background`, as the list's paint would draw it over its
// cell, in a 32-bit DIB; empty when it cannot be made.
kernel::GlobalMemory DrawCell(DDib& thumb, CSize size, COLORREF background)
{
    BITMAPINFOHEADER header {};
    header.biSize = sizeof header;
    header.biWidth = size.cx;
    header.biHeight = size.cy;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    kernel::GlobalMemory cell(CreateDIB(&header, nullptr));
    HDC drawing = cell ? CreateDibDC(cell.Get()) : nullptr;
    if (!drawing)
        return {};
    CDC dc;
    dc.Attach(drawing);
    dc.FillSolidRect(0, 0, size.cx, size.cy, background);
    thumb.Draw(&dc, 0, 0, size.cx, size.cy, -1, 3);
    dc.Detach();
    return DeleteDibDC(cell.Get(), drawing) ? std::move(cell) : kernel::GlobalMemory();
}

// Seconds since 1970 of a file time.
int64_t UnixSeconds(uint64_t fileTime)
{
    constexpr int64_t kSecondsFrom1601To1970 = 11644473600;
    return static_cast<int64_t>(fileTime / 10000000u) - kSecondsFrom1601To1970;
}

// The magic, the thumbnail's image flag (an item without an image has no thumbnail) and its
// bitmap file header, which must end before the file does: room is left for the mask flag.
bool HasSoundThumbnailHeader(const ItemFileStamp& stamp)
{
    CFile file;
    if (!OpenFileToRead(file, stamp.path.c_str(), CFile::modeRead | CFile::shareDenyNone))
        return false;
    if (ReadU32(file) != LIBITEM_MAGIC)
        return false;
    const std::optional<uint32_t> imageFlag = ReadU32(file);
    if (!imageFlag || !*imageFlag)
        return false;
    std::vector<std::byte> prefix(dib::BmpPrefixSize());
    prefix.resize(file.Read(prefix.data(), static_cast<UINT>(prefix.size())));
    const std::optional<dib::BmpLayout> layout = dib::ReadBmpLayout(prefix);
    constexpr uint64_t kBeforeBitmap = 8;
    constexpr uint64_t kMaskFlag = 4;
    return layout && kBeforeBitmap + layout->FileLength() + kMaskFlag <= stamp.size;
}

} // namespace

ThumbCache& ThumbCache::Instance()
{
    static ThumbCache cache;
    return cache;
}

ThumbCache::Entry& ThumbCache::Lookup(const ItemFileStamp& stamp)
{
    auto [it, added] = m_entries.try_emplace(stamp.path);
    Entry& entry = it->second;
    if (added || entry.size != stamp.size || entry.modified != stamp.modified) {
        if (entry.thumb)
            --m_decoded;
        entry = Entry {};
        entry.size = stamp.size;
        entry.modified = stamp.modified;
        entry.state = HasSoundThumbnailHeader(stamp) ? State::Listable : State::Rejected;
    }
    return entry;
}

bool ThumbCache::IsListable(const ItemFileStamp& stamp)
{
    const State state = Lookup(stamp).state;
    return state == State::Listable || state == State::Decoded;
}

ThumbCache::Entry* ThumbCache::Decoded(const ItemFileStamp& stamp)
{
    Entry& entry = Lookup(stamp);
    if (entry.state == State::Listable) {
        ++m_decodes;
        CFile file;
        auto thumb = std::make_unique<DDib>();
        const bool read = OpenFileToRead(file, stamp.path.c_str(), CFile::modeRead | CFile::shareDenyNone)
            && ReadU32(file) == LIBITEM_MAGIC && DLibItem::OpenIcon(file, *thumb);
        if (!read) {
            entry.state = State::Unreadable;
            return nullptr;
        }
        if (m_decoded >= kMaxDecoded)
            DropOldestDecoded();
        entry.thumb = std::move(thumb);
        entry.state = State::Decoded;
        entry.decodedAt = ++m_sequence;
        ++m_decoded;
    }
    return entry.state == State::Decoded ? &entry : nullptr;
}

bool ThumbCache::CopyThumbnail(const ItemFileStamp& stamp, DDib& out)
{
    const Entry* entry = Decoded(stamp);
    if (!entry)
        return false;
    out.CopyFrom(*entry->thumb);
    return out.m_hImage != nullptr;
}

HGLOBAL ThumbCache::CellImage(const ItemFileStamp& stamp, CSize size, COLORREF background)
{
    Entry* entry = Decoded(stamp);
    if (!entry)
        return nullptr;
    if (!entry->cell || entry->cellSize != size || entry->cellBackground != background) {
        entry->cell = DrawCell(*entry->thumb, size, background);
        entry->cellSize = size;
        entry->cellBackground = background;
    }
    return entry->cell.Get();
}

void ThumbCache::DropOldestDecoded()
{
    // A quarter at a time, so that the scan over the entries is paid rarely.
    std::vector<uint64_t> ages;
    for (const auto& [path, entry] : m_entries)
        if (entry.thumb)
            ages.push_back(entry.decodedAt);
    if (ages.empty())
        return;
    const size_t cut = std::max<size_t>(1, ages.size() / 4);
    std::nth_element(ages.begin(), ages.begin() + static_cast<std::ptrdiff_t>(cut - 1), ages.end());
    const uint64_t oldestKept = ages[cut - 1];
    for (auto& [path, entry] : m_entries)
        if (entry.thumb && entry.decodedAt <= oldestKept) {
            entry.thumb.reset();
            entry.cell.Reset();
            entry.state = State::Listable;
            --m_decoded;
        }
}

std::shared_ptr<const FolderListing> ThumbCache::ListFolder(const std::string& folder, bool& kept)
{
    kept = false;
    const std::optional<WIN32_FIND_DATAA> self = FindEntry(folder.substr(0, folder.size() - 1));
    if (!self || !(self->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        m_listings.erase(folder);
        return ReadFolder(folder); // the search there finds nothing either
    }
    const uint64_t folderModified = FileTimeValue(self->ftLastWriteTime);
    if (const auto known = m_listings.find(folder);
        known != m_listings.end() && known->second.folderModified == folderModified) {
        kept = true;
        return known->second.listing;
    }

    // Settled before the folder is read: whatever changes it from then on moves its time.
    const bool settled = CTime::GetCurrentTime().GetTime() - UnixSeconds(folderModified) > kSettleSeconds;
    std::shared_ptr<FolderListing> listing = ReadFolder(folder);
    if (!settled) {
        m_listings.erase(folder);
        return listing;
    }
    if (m_listings.size() >= kMaxListings)
        m_listings.clear();
    m_listings[folder] = KeptListing { folderModified, listing };
    return listing;
}

std::shared_ptr<FolderListing> ThumbCache::ReadFolder(const std::string& folder)
{
    ++m_folderReads;
    auto listing = std::make_shared<FolderListing>();
    WIN32_FIND_DATAA found {};
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return listing;
    do {
        // Folders, and named pipes and devices, whose reading would never end, hold no item.
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
            continue;
        ListedItem item { found.cFileName,
            { folder + found.cFileName, FileSizeOf(found), FileTimeValue(found.ftLastWriteTime) } };
        if (IsListable(item.stamp))
            listing->push_back(std::move(item));
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return listing;
}

bool ThumbCache::RefreshStamp(ItemFileStamp& stamp)
{
    const std::optional<WIN32_FIND_DATAA> found = FindEntry(stamp.path);
    if (!found || (found->dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)))
        return false;
    stamp.size = FileSizeOf(*found);
    stamp.modified = FileTimeValue(found->ftLastWriteTime);
    return true;
}

void ThumbCache::Clear()
{
    m_entries.clear();
    m_listings.clear();
    m_folderReads = 0;
    m_decoded = 0;
    m_sequence = 0;
    m_decodes = 0;
}

} // namespace zqlib
