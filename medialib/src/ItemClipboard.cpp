// The item clipboard and pasting item files.
#include "ItemClipboard.h"

#include "ItemNames.h"

#include <win32/Files.h>

namespace zqlib {

namespace {

// Keeps the clipboard as a list of path strings in which a leading '*' marks a cut, and carries
// out a paste on disk one entry at a time. Lookups compare whole strings, so a path is sought in
// its plain form or with the mark put in front. PasteEntry works on a single entry and does not
// touch the list, so a pasted cut stays listed until it is removed or the list is refilled.
constexpr char kCutMark = '*';

} // namespace

void ItemClipboard::Fill(const std::vector<CString>& paths, bool cut)
{
    m_entries.RemoveAll();
    for (const CString& path : paths)
        m_entries.AddTail(cut ? CString(kCutMark) + path : path);
}

bool ItemClipboard::HoldsCut() const
{
    for (POSITION pos = m_entries.GetHeadPosition(); pos;) {
        const CString& entry = m_entries.GetNext(pos);
        if (!entry.IsEmpty() && entry[0] == kCutMark)
            return true;
    }
    return false;
}

std::vector<CString> ItemClipboard::Entries() const
{
    std::vector<CString> entries;
    for (POSITION pos = m_entries.GetHeadPosition(); pos;)
        entries.push_back(m_entries.GetNext(pos));
    return entries;
}

bool ItemClipboard::IsCut(const CString& path) const
{
    return m_entries.Find(CString(kCutMark) + path) != nullptr;
}

void ItemClipboard::Rename(const CString& oldPath, const CString& newPath)
{
    // SetAt replaces the string in place, so a renamed entry keeps its position.
    if (POSITION plain = m_entries.Find(oldPath))
        m_entries.SetAt(plain, newPath);
    else if (POSITION cut = m_entries.Find(CString(kCutMark) + oldPath))
        m_entries.SetAt(cut, CString(kCutMark) + newPath);
}

void ItemClipboard::Remove(const CString& path)
{
    if (POSITION plain = m_entries.Find(path))
        m_entries.RemoveAt(plain);
    else if (POSITION cut = m_entries.Find(CString(kCutMark) + path))
        m_entries.RemoveAt(cut);
}

PastedEntry PasteEntry(const CString& entry, const CString& folder, const CString& copyOf)
{
    const bool move = !entry.IsEmpty() && entry[0] == kCutMark;
    const CString source = move ? entry.Mid(1) : entry;
    const CString name = FileNameOfPath(source);
    // Tested before a free name is sought: the file would count as taken by itself, and the cut
    // would become a renamed copy.
    if (move && source.CompareNoCase(folder + name) == 0)
        return { PastedEntry::Result::Unchanged, name };
    const CString pasted = FreePasteName(folder, name, copyOf);
    // TRUE makes the copy fail when a file of that name has appeared since FreePasteName looked,
    // so it is not overwritten.
    if (!CopyFileA(source, folder + pasted, TRUE))
        return { PastedEntry::Result::Failed, name };
    // A source that cannot be deleted leaves the item in both libraries, which loses nothing.
    if (move)
        DeleteFileA(source);
    return { PastedEntry::Result::Pasted, pasted };
}

} // namespace zqlib
