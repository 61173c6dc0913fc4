// The bookmarks file and the list model the bookmarks dialog drives.
#include "Bookmarks.h"

#include <windows.h>

#include <algorithm>

namespace help {

namespace {

// The sorted list box's order: names compared without regard to case.
bool SortsBefore(const CString& a, const CString& b)
{
    return lstrcmpiA(a, b) < 0;
}

} // namespace

void ReadBookmarks(CArchive& ar, std::vector<Bookmark>& bookmarks)
{
    ReadStringPairs(ar, bookmarks, &Bookmark::name, &Bookmark::url);
    ExpectEnd(ar);
}

void WriteBookmarks(CArchive& ar, const std::vector<Bookmark>& bookmarks)
{
    WriteStringPairs(ar, bookmarks, &Bookmark::name, &Bookmark::url);
}

ReadStatus BookmarkList::Load(LPCSTR path)
{
    std::vector<Bookmark> read;
    m_loadStatus = ReadHelpFile(path, [&](CArchive& ar) { ReadBookmarks(ar, read); });
    // The list places every name in sorted order whatever the file's order.
    m_items.clear();
    for (Bookmark& bookmark : read)
        Add(bookmark.name, bookmark.url);
    m_modified = FALSE;
    return m_loadStatus;
}

int BookmarkList::FindExact(std::string_view name) const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        const CString& candidate = m_items[i].name;
        if (std::string_view(candidate, candidate.GetLength()) == name)
            return static_cast<int>(i);
    }
    return -1;
}

int BookmarkList::Add(const CString& name, const CString& url)
{
    const auto place = std::upper_bound(m_items.begin(), m_items.end(), name,
        [](const CString& n, const Bookmark& b) { return SortsBefore(n, b.name); });
    const auto inserted = m_items.insert(place, Bookmark { name, url });
    m_modified = TRUE;
    return static_cast<int>(inserted - m_items.begin());
}

void BookmarkList::RemoveAt(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_items.size())
        return;
    m_items.erase(m_items.begin() + index);
    m_modified = TRUE;
}

SaveResult BookmarkList::Save(LPCSTR path, DamagedFile damaged)
{
    if (FailedToRead(m_loadStatus) && damaged == DamagedFile::Keep)
        return SaveResult::DamagedFileKept;
    if (!WriteHelpFile(path, [&](CArchive& ar) { WriteBookmarks(ar, m_items); }))
        return SaveResult::Failed;
    m_loadStatus = ReadStatus::Ok;
    m_modified = FALSE;
    return SaveResult::Saved;
}

} // namespace help
