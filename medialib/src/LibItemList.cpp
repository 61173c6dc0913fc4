// The library editor's item list: file drop, the context menu and its five commands, label
// editing and the cut state.
#include <zqlib/LibItemList.h>

#include "ItemClipboard.h"
#include "ItemImport.h"
#include "ItemListIds.h"
#include "ItemNames.h"
#include "LibraryModule.h"

#include <zqlib/LibEditDialog.h>

#include <classlib/MessageMap.h>
#include <classlib/WinApp.h>
#include <win32/FileDrop.h>
#include <win32/Files.h>
#include <win32/MessageBox.h>

#include <vector>

// Turns window messages and menu commands into file operations in the library's folder, and
// changes a row only once its file operation has succeeded. The text of column 0 is the file name
// and the one link from a row to its file: ItemPath joins it to the folder. The item clipboard is
// given such paths, so rename and delete must tell it as well. Cut and copy only fill that
// clipboard; files move or are copied at paste.
BEGIN_MESSAGE_MAP(DLibItemList, CListCtrl)
    ON_MESSAGE(WM_DROPFILES, OnDropFilesMessage)
    ON_WM_CONTEXTMENU()
    ON_NOTIFY_REFLECT(LVN_ENDLABELEDITA, OnEndLabelEdit)
    ON_NOTIFY_REFLECT(LVN_GETDISPINFOA, OnGetDispInfo)
    ON_COMMAND(ID_ITEM_RENAME, OnRename)
    ON_COMMAND(ID_ITEM_DELETE, OnDelete)
    ON_COMMAND(ID_ITEM_CUT, OnCut)
    ON_COMMAND(ID_ITEM_COPY, OnCopy)
    ON_COMMAND(ID_ITEM_PASTE, OnPaste)
END_MESSAGE_MAP()

namespace {

// The string of this id needs exactly one %s. The cast matters because Format takes variable
// arguments and must get a plain pointer.
void Tell(UINT id, const CString& argument)
{
    CString text;
    text.Format(zqlib::g_module.String(id), static_cast<LPCSTR>(argument));
    AfxMessageBox(text, MB_ICONEXCLAMATION);
}

} // namespace

DLibItemList::DLibItemList(Library library)
    : m_listClip(std::make_unique<zqlib::ItemClipboard>())
    , m_library(std::move(library))
{
    m_menu.Attach(::LoadMenuA(zqlib::g_module.Instance(), MAKEINTRESOURCEA(IDM_ITEM_LIST)));
}

// Defined here because unique_ptr needs the complete ItemClipboard type to delete it.
DLibItemList::~DLibItemList() = default;

void DLibItemList::EmptyClipboard()
{
    m_listClip->Empty();
}

CString DLibItemList::ItemPath(const CString& name) const
{
    return m_library.path() + "\\" + name;
}

// Touches the list alone, so callers add the name after the file is in the folder.
void DLibItemList::InsertName(const CString& name)
{
    InsertItem(GetItemCount(), name, 0);
}

LRESULT DLibItemList::OnDropFilesMessage(WPARAM wParam, LPARAM)
{
    const auto drop = reinterpret_cast<HDROP>(wParam);
    const CString library = m_library.path();
    const DLibType* type = m_library.type();
    // Index 0xFFFFFFFF asks for the number of dropped files.
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count && type && !library.IsEmpty(); ++i) {
        // With no buffer the call returns the length without the terminator, so a path of 12
        // characters gets 13 bytes.
        std::vector<char> file(DragQueryFileA(drop, i, nullptr, 0) + 1);
        DragQueryFileA(drop, i, file.data(), static_cast<UINT>(file.size()));
        const CString name = zqlib::ItemNameForFile(file.data());
        if (zqlib::ImportItemFile(file.data(), *type, library) == zqlib::ImportOutcome::Added)
            InsertName(name);
    }
    // The receiver owns the block; nothing further down frees it.
    DragFinish(drop);
    return 0;
}

void DLibItemList::OnContextMenu(CWnd*, CPoint point)
{
    // Both coordinates are -1 when the menu is opened from the keyboard. It then opens just inside
    // the first selected item, or at the client corner without one: an item at (10, 40) gives (14,
    // 44), still to be turned into screen coordinates.
    if (point.x == -1 && point.y == -1) {
        point = CPoint(0, 0);
        const int first = GetNextItem(-1, LVNI_SELECTED);
        CRect item;
        if (first >= 0 && GetItemRect(first, &item, LVIR_BOUNDS))
            point = item.TopLeft() + CSize(4, 4);
        ClientToScreen(&point);
    }
    CMenu* popup = m_menu.GetSubMenu(0);
    if (!popup)
        return;
    const auto grey = [](bool off) { return MF_BYCOMMAND | (off ? MF_GRAYED : MF_ENABLED); };
    const bool noSelection = GetSelectedCount() == 0;
    // Rename acts on the focused item, the other commands on the selection, so they are greyed by
    // different tests.
    popup->EnableMenuItem(ID_ITEM_RENAME, grey(GetNextItem(-1, LVNI_FOCUSED) < 0));
    popup->EnableMenuItem(ID_ITEM_DELETE, grey(noSelection));
    popup->EnableMenuItem(ID_ITEM_CUT, grey(noSelection));
    popup->EnableMenuItem(ID_ITEM_COPY, grey(noSelection));
    popup->EnableMenuItem(ID_ITEM_PASTE, grey(m_listClip->IsEmpty()));
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
}

void DLibItemList::OnRename()
{
    const int focused = GetNextItem(-1, LVNI_FOCUSED);
    if (focused >= 0)
        EditLabel(focused);
}

// The result stays 0, so the control drops the typed text itself; the label changes through
// SetItemText after the file has moved.
void DLibItemList::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* info = reinterpret_cast<NMLVDISPINFOA*>(pNMHDR);
    // Null text means that the edit was cancelled.
    if (!info->item.pszText)
        return;
    const CString newName = info->item.pszText;
    // The name becomes part of a path: no folder steps, no name of the folder itself.
    if (!IsValidFileName(newName, this))
        return;
    const int index = info->item.iItem;
    const CString oldPath = ItemPath(GetItemText(index, 0));
    const CString newPath = ItemPath(newName);
    // MoveFileA fails when the new name exists, so a rename cannot overwrite another item.
    if (!MoveFileA(oldPath, newPath)) {
        AfxMessageBox(zqlib::g_module.String(IDS_CANNOT_RENAME_ITEM), MB_ICONEXCLAMATION);
        return;
    }
    SetItemText(index, 0, newName);
    m_listClip->Rename(oldPath, newPath);
}

void DLibItemList::OnDelete()
{
    CString question;
    question.Format(zqlib::g_module.String(IDS_DELETE_ITEMS), static_cast<int>(GetSelectedCount()));
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // A file that cannot be deleted keeps its row, and the search goes on after it. With rows 0
    // and 1 selected, deleting row 0 moves the other to 0, and searching from -1 finds it.
    for (int index = GetNextItem(-1, LVNI_SELECTED); index >= 0;) {
        const CString name = GetItemText(index, 0);
        if (!DeleteFileA(ItemPath(name))) {
            Tell(IDS_CANNOT_DELETE_ITEM, name);
            index = GetNextItem(index, LVNI_SELECTED);
            continue;
        }
        m_listClip->Remove(ItemPath(name));
        DeleteItem(index);
        // The next item moved into this place; look again from the one before it.
        index = GetNextItem(index - 1, LVNI_SELECTED);
    }
}

void DLibItemList::TakeSelection(bool cut)
{
    std::vector<CString> paths;
    for (int index = GetNextItem(-1, LVNI_SELECTED); index >= 0; index = GetNextItem(index, LVNI_SELECTED))
        paths.push_back(ItemPath(GetItemText(index, 0)));
    m_listClip->Fill(paths, cut);
    // The cut look is worked out in OnGetDispInfo, not stored in the rows, so they must be
    // redrawn.
    Invalidate();
}

void DLibItemList::OnCut()
{
    TakeSelection(true);
}

void DLibItemList::OnCopy()
{
    TakeSelection(false);
}

void DLibItemList::OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* info = reinterpret_cast<NMLVDISPINFOA*>(pNMHDR);
    if (info->item.mask & LVIF_STATE) {
        const CString name = GetItemText(info->item.iItem, 0);
        info->item.state = m_listClip->IsCut(ItemPath(name)) ? LVIS_CUT : 0;
    }
    *pResult = 0;
}

void DLibItemList::OnPaste()
{
    const CString library = m_library.path();
    if (library.IsEmpty())
        return;
    const CString folder = library + "\\";
    const CString copyOf = zqlib::g_module.String(IDS_COPY_OF);
    const bool anyCut = m_listClip->HoldsCut();
    for (const CString& entry : m_listClip->Entries()) {
        const zqlib::PastedEntry pasted = zqlib::PasteEntry(entry, folder, copyOf);
        // Any other result adds no row and shows no message.
        if (pasted.result == zqlib::PastedEntry::Result::Pasted)
            InsertName(pasted.name);
        else if (pasted.result == zqlib::PastedEntry::Result::Failed)
            Tell(IDS_CANNOT_PASTE_ITEM, pasted.name);
    }
    // Cut entries are good for one paste, even if some failed; copied ones stay for another.
    // Emptying waits until the loop over the entries has ended.
    if (anyCut)
        m_listClip->Empty();
    Invalidate();
}
