// The property dialogs of the list fields and the dialog of one list item. They work on copies
// of the field's name, sizes and items; nothing in the field changes while they are open.
#pragma once

#include <jvcgi32/ListFields.h>

#include "PropertyFrame.h"

#include <classlib/CheckListBox.h>
#include <classlib/Controls.h>

namespace jvcgi32 {

// The item list: each line a check box and the item's label, with its value in the right half.
class ItemCheckList : public CCheckListBox {
public:
    const DR_ListItems* m_items = nullptr;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
};

// What differs between the drop-down list's dialog and the list box's.
struct ListDialogLayout {
    FieldDialogLayout field;
    UINT itemsId, addId, editId, removeId, upId, downId;
    UINT emptyMessageId;
    bool isListBox;
};

class ListFieldDialog : public FieldDialog {
public:
    ListFieldDialog(const ListDialogLayout& layout, FieldNameChecker* checker, CString* extra);

    DR_ListItems m_items;
    // List box only.
    int m_nRows = 1;
    int m_bMultiple = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The name rules with the rule that a list has items between them.
    bool IsAccepted() override;

private:
    void OnAddItem();
    void OnEditItem();
    void OnRemoveItem();
    void OnMove(int direction);
    void OnMultipleClicked();
    void OnCheckChange();
    void UpdateButtons();
    // An item now selected clears the others, unless the list allows several.
    void TakeState(int index, UINT state);
    std::vector<int> SelectedItems();
    bool EditItem(int index, CString& value, CString& label, int& selected);

    ListDialogLayout m_layout;
    ItemCheckList m_list;
    CSpinButtonCtrl m_spinRows;
};

class ComboBoxDialog : public ListFieldDialog {
public:
    ComboBoxDialog(FieldNameChecker* checker, CString* extra);
};

class ListBoxDialog : public ListFieldDialog {
public:
    ListBoxDialog(FieldNameChecker* checker, CString* extra);
};

class ItemPropertiesDialog : public CDialog {
public:
    // `index` is the item edited, or the number of items for a new one.
    ItemPropertiesDialog(CWnd* parent, const DR_ListItems& items, int index);

    CString m_strValue;
    CString m_strLabel;
    int m_bSelected = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDestroy();

private:
    DHelpButton m_btnHelp;
    const DR_ListItems& m_items;
    int m_index;

    DECLARE_MESSAGE_MAP()
};

} // namespace jvcgi32
