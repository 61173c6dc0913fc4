// Names of item files.
#include "ItemNames.h"

#include <win32/Files.h>

#include <algorithm>

namespace zqlib {

namespace {

// Derives item names by cutting path strings, and looks at the disk only to find a name that is
// free for a paste. Folders count as taken as well as files.
bool NameTaken(const CString& path)
{
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

CString FileNameOfPath(const CString& path)
{
    // ReverseFind gives -1 for an absent separator, so a path with neither starts at 0 and comes
    // back whole.
    return path.Mid(std::max(path.ReverseFind('\\'), path.ReverseFind('/')) + 1);
}

CString ItemNameForFile(const CString& file)
{
    const CString whole = FileNameOfPath(file);
    // The last dot decides: "a.b.gif" becomes "a.b".
    const int dot = whole.ReverseFind('.');
    const CString stem = dot < 0 ? whole : whole.Left(dot);
    if (stem.IsEmpty() || stem == "." || stem == "..")
        return whole;
    return stem;
}

CString FreePasteName(const CString& folder, const CString& name, const CString& copyOf)
{
    if (!NameTaken(folder + name))
        return name;
    CString candidate = copyOf + name;
    for (int n = 2; NameTaken(folder + candidate); ++n)
        candidate.Format("Copy (%d) of %s", n, static_cast<LPCSTR>(name));
    return candidate;
}

} // namespace zqlib
