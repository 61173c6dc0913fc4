// Library folders on disk and the open dialog's selection.
#include "LibraryFolders.h"

#include <win32/Files.h>
#include <windows.h>

#include <cstring>
#include <functional>

namespace zqlib {

namespace {

bool IsDotEntry(const char* name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// A file that carries only other attributes, such as hidden or system, fails this test, so it is
// neither listed as an item nor deleted with its library.
bool IsItemEntry(const WIN32_FIND_DATAA& entry)
{
    return !(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        && (entry.dwFileAttributes & (FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NORMAL));
}

// An item the removal may delete: a plain file the user has not marked read-only.
bool IsRemovableItem(const WIN32_FIND_DATAA& entry)
{
    return IsItemEntry(entry) && !(entry.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
}

void ForEachEntry(const CString& folder, const std::function<void(const WIN32_FIND_DATAA&)>& visit)
{
    WIN32_FIND_DATAA entry {};
    HANDLE find = FindFirstFileA(folder + "\\*", &entry);
    // A folder that cannot be searched visits nothing, so callers get the same empty list as for
    // an empty folder.
    if (find == INVALID_HANDLE_VALUE)
        return;
    // FindFirstFileA has already filled in the first entry, so it is visited before the next one
    // is asked for.
    do {
        if (!IsDotEntry(entry.cFileName))
            visit(entry);
    } while (FindNextFileA(find, &entry));
    FindClose(find);
}

std::vector<CString> NamesOf(const CString& folder, bool (*keep)(const WIN32_FIND_DATAA&))
{
    std::vector<CString> names;
    ForEachEntry(folder, [&](const WIN32_FIND_DATAA& entry) {
        if (keep(entry))
            names.emplace_back(entry.cFileName);
    });
    return names;
}

// The colon test also accepts a drive with no backslash after it, such as "C:a.itm".
bool IsAbsolutePath(const CString& name)
{
    return (name.GetLength() >= 2 && name[1] == ':') || (!name.IsEmpty() && name[0] == '\\');
}

} // namespace

std::vector<CString> ListSubfolders(const CString& folder)
{
    return NamesOf(folder, [](const WIN32_FIND_DATAA& entry) {
        return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    });
}

std::vector<CString> ListItemFiles(const CString& folder)
{
    return NamesOf(folder, &IsItemEntry);
}

std::vector<CString> ListForeignEntries(const CString& folder)
{
    // A read-only item appears both here and in ListItemFiles, because IsItemEntry ignores the
    // read-only attribute.
    return NamesOf(folder, [](const WIN32_FIND_DATAA& entry) { return !IsRemovableItem(entry); });
}

bool RemoveLibraryFolder(const CString& folder)
{
    // The names are collected in full before the first deletion, so no search is open on the
    // folder while its files go.
    for (const CString& name : ListItemFiles(folder))
        DeleteFileA(folder + "\\" + name);
    // Only an empty folder can be removed, so a file that could not be deleted shows up here as
    // false. Files deleted before that stay deleted.
    return RemoveDirectoryA(folder) != FALSE;
}

std::vector<CString> SplitSelection(const CString& selection)
{
    const int firstQuote = selection.Find('"');
    // Without quotes the whole text is one path, blanks included.
    if (firstQuote < 0)
        return selection.IsEmpty() ? std::vector<CString> {} : std::vector<CString> { selection };
    CString folder = selection.Left(firstQuote);
    folder.TrimRight(' ');
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '\\')
        folder += '\\';
    std::vector<CString> files;
    int at = firstQuote;
    while (at < selection.GetLength()) {
        if (selection[at] == ' ') {
            ++at;
            continue;
        }
        if (selection[at] != '"')
            break;
        const int close = selection.Find('"', at + 1);
        if (close < 0)
            break; // cut short: the last name is not whole
        const CString name = selection.Mid(at + 1, close - at - 1);
        if (!name.IsEmpty())
            files.push_back(IsAbsolutePath(name) ? name : folder + name);
        at = close + 1;
    }
    return files;
}

} // namespace zqlib
