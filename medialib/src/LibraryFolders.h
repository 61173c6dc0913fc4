// What the library editor does with library folders and the names typed for them: listing a
// type's libraries and a library's items, removing a library, and splitting the open dialog's
// selection into files.
#pragma once

#include <classlib/String.h>

#include <vector>

namespace zqlib {

// The subfolders of `folder` (not "." or ".."), by name.
std::vector<CString> ListSubfolders(const CString& folder);
// The item files of `folder`: entries with the archive or normal attribute that are no folders.
std::vector<CString> ListItemFiles(const CString& folder);

// Everything in `folder` that removing the library would not take away (subfolders, read-only
// and other files that are not plain items), by name.
std::vector<CString> ListForeignEntries(const CString& folder);
// Deletes the library's item files and then the folder; TRUE when the folder is gone. The
// caller has made sure the folder holds nothing else.
bool RemoveLibraryFolder(const CString& folder);

// The files named by a selection of the open dialog: one path, or the folder followed by the
// names in double quotes, parted by blanks. A name whose closing quote is missing (the text was
// cut) ends the list and is not taken.
std::vector<CString> SplitSelection(const CString& selection);

} // namespace zqlib
