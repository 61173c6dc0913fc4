// OleUIAddVerbMenuA: an object's verbs in its container's menu. Each embeddable class has one
// verb, listed as one item "<verb> <type> &Object", so no popup is made.
#include <pravane/kernel/ExportBoundary.h>
#include <pravane/ole/ComPtr.h>
#include <pravane/oleclasses/EmbeddedClasses.h>

#include <win32/OleDlg.h>

#include <string>

namespace oleclasses {

namespace {

// The verb of a class (verb 0), as a menu shows it; null for other classes.
const char* VerbOf(REFCLSID clsid)
{
    if (clsid == kPictureClass)
        return "Show";
    if (clsid == kNoteClass)
        return "Edit";
    return nullptr;
}

BOOL AddVerbMenu(IOleObject* object, LPCSTR shortType, HMENU menu, UINT position, UINT firstId, UINT lastId,
    HMENU* popupOut)
{
    if (popupOut)
        *popupOut = nullptr;
    if (!menu)
        return FALSE;
    CLSID clsid {};
    const char* verb = object && SUCCEEDED(object->GetUserClassID(&clsid)) ? VerbOf(clsid) : nullptr;
    if (!verb || (lastId != 0 && lastId < firstId)) {
        InsertMenuA(menu, position, MF_BYPOSITION | MF_STRING | MF_GRAYED, firstId, "&Object");
        return FALSE;
    }
    const std::string item
        = std::string(verb) + " " + (shortType ? shortType : EmbeddedClassName(clsid)) + " &Object";
    InsertMenuA(menu, position, MF_BYPOSITION | MF_STRING, firstId, item.c_str());
    return TRUE;
}

} // namespace

} // namespace oleclasses

BOOL WINAPI OleUIAddVerbMenuA(IOleObject* lpOleObj, LPCSTR lpszShortType, HMENU hMenu, UINT uPos,
    UINT uIDVerbMin, UINT uIDVerbMax, BOOL, UINT, HMENU* lphMenu)
{
    return kernel::ExportBoundary(FALSE, [&] {
        return oleclasses::AddVerbMenu(lpOleObj, lpszShortType, hMenu, uPos, uIDVerbMin, uIDVerbMax, lphMenu);
    });
}
