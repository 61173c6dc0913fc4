// ThumbCache: the bounded check that lists an item file, and the decoded thumbnails.
#include "ThumbCache.h"

#include "ItemSupport.h"

#include <zqlib/LibItems.h>

#include <dib/BmpFile.h>

#include <algorithm>
#include <vector>

namespace zqlib {

namespace {

// The magic, the thumbnail's image flag (an item without an image has no thumbnail) and its
// bitmap file header, which must end before the file does: room is left for the mask flag.
bool HasSoundThumbnailHeader(const ItemFileStamp& stamp)
{
    CFile file;
    if (!file.Open(stamp.path.c_str(), CFile::modeRead | CFile::shareDenyNone))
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

bool ThumbCache::CopyThumbnail(const ItemFileStamp& stamp, DDib& out)
{
    Entry& entry = Lookup(stamp);
    if (entry.state == State::Listable) {
        ++m_decodes;
        CFile file;
        auto thumb = std::make_unique<DDib>();
        const bool read = file.Open(stamp.path.c_str(), CFile::modeRead | CFile::shareDenyNone)
            && ReadU32(file) == LIBITEM_MAGIC && DLibItem::OpenIcon(file, *thumb);
        if (!read) {
            entry.state = State::Unreadable;
            return false;
        }
        if (m_decoded >= kMaxDecoded)
            DropOldestDecoded();
        entry.thumb = std::move(thumb);
        entry.state = State::Decoded;
        entry.decodedAt = ++m_sequence;
        ++m_decoded;
    }
    if (entry.state != State::Decoded)
        return false;
    out.CopyFrom(*entry.thumb);
    return out.m_hImage != nullptr;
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
            entry.state = State::Listable;
            --m_decoded;
        }
}

void ThumbCache::Clear()
{
    m_entries.clear();
    m_decoded = 0;
    m_sequence = 0;
    m_decodes = 0;
}

} // namespace zqlib
