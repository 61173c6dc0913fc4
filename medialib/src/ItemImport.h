// One picture file imported into a library folder as an item: what the editor's "Add" and the
// item list's file drop share.
#pragma once

#include "ItemNames.h"

#include <zqlib/LibItems.h>

#include <classlib/String.h>

namespace zqlib {

enum class ImportOutcome {
    Added, // the library gained an item of a new name, which the caller lists
    Replaced, // an item of that name was overwritten with the user's consent
    Skipped, // the user kept the item already there
    Failed, // no reader of the type took the file, or the item could not be written
};

// Reads `file` with an item of `type`'s class and writes it to `libraryPath` + "\" + its item
// name (ItemNameForFile) with the type's thumbnail size. A file no reader accepts (a folder, an empty or
// vanished file, a foreign format) is reported with its full path; an existing item is replaced only when the
// user answers Yes. Messages appear in the class library's message box.
ImportOutcome ImportItemFile(const CString& file, const DLibType& type, const CString& libraryPath);

} // namespace zqlib
