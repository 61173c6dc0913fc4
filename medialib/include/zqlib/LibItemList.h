// DLibItemList: the library editor's list of the chosen library's item files. Picture files
// dropped on it are imported; its context menu renames, deletes, cuts, copies and pastes items
// through a clipboard of its own, whose cut items are drawn in the cut state.
#pragma once

#include <zqlib/Export.h>
#include <zqlib/LibEditDialog.h>
#include <zqlib/LibItems.h>

#include <classlib/CommonControls.h>
#include <classlib/Menu.h>
#include <classlib/String.h>

#include <functional>
#include <memory>

namespace zqlib {
class ItemClipboard;
}

class ZQLIB_API DLibItemList : public CListCtrl {
public:
    // What the list asks of the window that holds it: the folder of the library shown (empty
    // when none is chosen) and the row of its type (null before a type is chosen).
    struct Library {
        std::function<CString()> path;
        std::function<const DLibType*()> type;
    };

    // The list of the editor, which answers for the library shown and its type.
    explicit DLibItemList(DLibEditDialog* dialog)
        : DLibItemList(Library { [dialog] { return dialog->GetCurrentLibPath(); },
            [dialog]() -> const DLibType* { return dialog->GetCurrentLibType(); } })
    {
    }
    explicit DLibItemList(Library library);
    ~DLibItemList() override;
    DLibItemList(const DLibItemList&) = delete;
    DLibItemList& operator=(const DLibItemList&) = delete;

    // The editor empties the clipboard when it shows a type of another item class or
    // thumbnail size.
    void EmptyClipboard();
    const zqlib::ItemClipboard& GetClipboard() const { return *m_listClip; }

protected:
    // WM_DROPFILES: each file imported in the order given.
    LRESULT OnDropFilesMessage(WPARAM wParam, LPARAM lParam);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult);
    void OnRename();
    void OnDelete();
    void OnCut();
    void OnCopy();
    void OnPaste();

    std::unique_ptr<zqlib::ItemClipboard> m_listClip;
    Library m_library;
    CMenu m_menu;

    DECLARE_MESSAGE_MAP()

private:
    // The full path of the item file shown as `name`.
    CString ItemPath(const CString& name) const;
    // Fills the clipboard with the selected items, as cut or copied.
    void TakeSelection(bool cut);
    // Shows a new item file; the list sorts it into place.
    void InsertName(const CString& name);
};
