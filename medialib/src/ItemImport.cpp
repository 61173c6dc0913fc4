// Importing one picture file into a library folder.
#include "ItemImport.h"

#include "ItemListIds.h"
#include "LibraryModule.h"

#include <classlib/WinApp.h>
#include <win32/Files.h>
#include <win32/MessageBox.h>

#include <memory>

namespace zqlib {

// Reads a picture through a new object of the type's class, derives the item name from the file
// name and writes the item into the library folder. The overwrite question comes after the picture
// has been read, so an unreadable file does not raise it. The outcome tells the caller whether the
// item is new to the folder.
ImportOutcome ImportItemFile(const CString& file, const DLibType& type, const CString& libraryPath)
{
    std::unique_ptr<DLibItem> item(static_cast<DLibItem*>(type.pItemClass->CreateObject()));
    if (!item || !item->GetData(file)) {
        CString message;
        message.Format(g_module.String(IDS_NOT_PROPER_FORMAT), static_cast<LPCSTR>(file));
        AfxMessageBox(message, MB_ICONEXCLAMATION);
        return ImportOutcome::Failed;
    }
    const CString name = ItemNameForFile(file);
    const CString target = libraryPath + "\\" + name;
    // Taken before the write: afterwards the target exists either way, and Added could not be told
    // from Replaced.
    const bool existed = GetFileAttributesA(target) != INVALID_FILE_ATTRIBUTES;
    if (existed) {
        CString question;
        question.Format(g_module.String(IDS_ITEM_EXISTS), static_cast<LPCSTR>(name));
        if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return ImportOutcome::Skipped;
    }
    if (!item->WriteItem(CSize(type.cxIcon, type.cyIcon), target))
        return ImportOutcome::Failed;
    return existed ? ImportOutcome::Replaced : ImportOutcome::Added;
}

} // namespace zqlib
