// How item files are named: after the picture they were imported from, and when pasted beside
// a file of the same name.
#pragma once

#include <classlib/String.h>

namespace zqlib {

// The name after the last "\" (or "/") of a path.
CString FileNameOfPath(const CString& path);

// The name the picture file `file` takes as an item: its name without folder and extension,
// or its whole name where that would leave nothing usable (".gif", "..gif").
CString ItemNameForFile(const CString& file);

// The name a pasted copy of `name` takes in `folder` (which ends in "\"): `name` when no such
// file is there, else `copyOf` + name ("Copy of Rose"), else "Copy (2) of Rose", "Copy (3) of
// Rose" and on, the first that is free.
CString FreePasteName(const CString& folder, const CString& name, const CString& copyOf);

} // namespace zqlib
