// The check every name typed for a library or an item passes before it becomes part of a path.
#include "LibEditorIds.h"
#include "LibraryModule.h"

#include <zqlib/LibEditDialog.h>

#include <classlib/Wnd.h>
#include <windows.h>

int IsValidFileName(CString name, CWnd* parent)
{
    // "." and ".." name the folder itself and its parent, never a new entry in it.
    const bool valid = !name.IsEmpty() && name != "." && name != ".." && name.FindOneOf("\\/:*?\"<>|") < 0;
    if (valid)
        return 1;
    const CString text = zqlib::g_module.String(IDS_INVALID_NAME);
    const CString caption = zqlib::g_module.String(IDS_INVALID_NAME_CAPTION);
    if (parent && parent->GetSafeHwnd())
        parent->MessageBox(text, caption, MB_ICONEXCLAMATION);
    else
        MessageBoxA(nullptr, text, caption, MB_ICONEXCLAMATION);
    return 0;
}
