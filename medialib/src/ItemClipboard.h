// The item list's own clipboard and what a paste does on disk. Entries are full paths of item
// files (library path + "\" + item name); one put there by a cut starts with "*".
#pragma once

#include <classlib/List.h>
#include <classlib/String.h>

#include <vector>

namespace zqlib {

class ItemClipboard {
public:
    // Replaces the entries with `paths`, each marked as cut when `cut`.
    void Fill(const std::vector<CString>& paths, bool cut);
    void Empty() { m_entries.RemoveAll(); }
    bool IsEmpty() const { return m_entries.IsEmpty(); }
    // Whether any entry was put there by a cut.
    bool HoldsCut() const;
    // Whether `path` is held as cut.
    bool IsCut(const CString& path) const;
    // The entry for `oldPath`, plain or cut, names `newPath` from now on and keeps its mark.
    void Rename(const CString& oldPath, const CString& newPath);
    // Forgets `path`: its plain entry, or else its cut one.
    void Remove(const CString& path);

    // The entries in order, each with its cut mark.
    std::vector<CString> Entries() const;

private:
    CStringList m_entries { 10 };
};

struct PastedEntry {
    enum class Result {
        Unchanged, // a cut item pasted where it already is
        Pasted, // copied (and for a cut, its source deleted) under `name`
        Failed, // the copy failed; the source is as it was and nothing was added
    };
    Result result;
    CString name; // the name in the target folder; for a failure, the source's name
};

// Pastes one clipboard entry into `folder` (which ends in "\"). The source of a cut is deleted
// only once its copy is whole, so a failing copy loses nothing.
PastedEntry PasteEntry(const CString& entry, const CString& folder, const CString& copyOf);

} // namespace zqlib
