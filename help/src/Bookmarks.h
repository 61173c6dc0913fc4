// The help bookmarks (Help.bmk beside the program): named page URLs kept in the order of the
// bookmarks dialog's sorted list, read when the dialog opens and saved when it closes.
#pragma once

#include "HelpArchive.h"

#include <classlib/String.h>

#include <string_view>
#include <vector>

namespace help {

struct Bookmark {
    CString name; // shown in the list
    CString url; // the page address given to the browser
};

// Count, then name and URL per bookmark. Reading appends in file order and throws the
// archive's exceptions at the first damage, keeping what it read.
void ReadBookmarks(CArchive& ar, std::vector<Bookmark>& bookmarks);
void WriteBookmarks(CArchive& ar, const std::vector<Bookmark>& bookmarks);

// What to do at saving time with a bookmarks file that failed to read.
enum class DamagedFile {
    Keep, // leave it as it is and save nothing, so the bookmarks it still holds survive
    Replace, // the user was told and agreed: write the list in its place
};

enum class SaveResult {
    Saved,
    Failed, // nothing could be written; the old file is as it was
    DamagedFileKept, // the file failed to read and DamagedFile::Keep left it alone
};

// The bookmarks dialog's list without the window: sorted by name without regard to case,
// names compared byte for byte when looking one up.
class BookmarkList {
public:
    // Replaces the list by the file's bookmarks; those read before a failure stay.
    ReadStatus Load(LPCSTR path);
    ReadStatus GetLoadStatus() const { return m_loadStatus; }

    const std::vector<Bookmark>& Items() const { return m_items; }
    // The first bookmark whose name equals `name` exactly (case matters), or -1.
    int FindExact(std::string_view name) const;
    // Inserts in sorted place, after names that compare equal, and answers the position.
    int Add(const CString& name, const CString& url);
    void RemoveAt(int index);
    BOOL IsModified() const { return m_modified; }

    // Writes the list in order, replacing the file whole.
    SaveResult Save(LPCSTR path, DamagedFile damaged = DamagedFile::Keep);

private:
    std::vector<Bookmark> m_items;
    ReadStatus m_loadStatus = ReadStatus::Missing;
    BOOL m_modified = FALSE;
};

} // namespace help
