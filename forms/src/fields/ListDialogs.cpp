// The list field dialogs and the item dialog.
#include "ListDialogs.h"

#include "FormIds.h"
#include "LibraryModule.h"

#include "ListItemBlocks.h"

#include <jv32/Settings.h>
#include <win32/GdiDC.h>
#include <win32/GdiDraw.h>
#include <win32/GdiText.h>
#include <win32/SystemMetrics.h>

#include <algorithm>

namespace jvcgi32 {

// Edits the items of a drop-down list or list box field in a modal dialog, then moves an accepted
// result back into the field. The dialog keeps its own copy of the values, labels and states, and
// each button or check handler changes that copy and the visible list together, so an index means
// the same item in both. Selection changes pass through TakeState, which keeps at most one item
// selected unless several are allowed, and handlers that alter the list end by refreshing the
// buttons. RunPropertiesDialog fills the copy, shows the dialog and, only when it is accepted,
// passes items, width and list box settings on with their change bits.
void ItemCheckList::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // The base class paints the check box and label across the whole line first; the value is then
    // painted over the right half, so this order matters.
    CCheckListBox::DrawItem(lpDrawItemStruct);
    const DRAWITEMSTRUCT& d = *lpDrawItemStruct;
    // An empty list box asks for its focus rectangle with itemID -1, which has no item behind it.
    // A pure focus change also stops here and leaves the value as painted.
    if (!m_items || d.itemID == static_cast<UINT>(-1) || !(d.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        return;
    RECT half = d.rcItem;
    // For a line from 0 to 200 the value starts at 100, and a longer label is covered from there
    // on.
    half.left = (d.rcItem.left + d.rcItem.right) / 2;
    const bool selected = (d.itemState & ODS_SELECTED) != 0;
    // System colour brushes belong to Windows, so this one is not deleted.
    FillRect(d.hDC, &half, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    CString text = "  " + ItemText(m_items->values, static_cast<int>(d.itemID));
    // The device context is lent by the list box, so text mode and colour are saved here and put
    // back after drawing.
    const int oldMode = SetBkMode(d.hDC, TRANSPARENT);
    const COLORREF oldColor
        = SetTextColor(d.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    // DT_NOPREFIX shows an ampersand in a value as it is instead of underlining the next letter.
    DrawTextA(d.hDC, text, text.GetLength(), &half, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SetTextColor(d.hDC, oldColor);
    SetBkMode(d.hDC, oldMode);
}

namespace {

// Turns an item state into the list's check value: 1 is checked, 2 is the undetermined mark for
// R_ITEM_NONE, and any other state is unchecked.
int CheckOf(UINT state)
{
    return state == R_ITEM_SELECTED ? 1 : state == static_cast<UINT>(R_ITEM_NONE) ? 2 : 0;
}

} // namespace

ListFieldDialog::ListFieldDialog(const ListDialogLayout& layout, FieldNameChecker* checker, CString* extra)
    : FieldDialog(layout.field, checker, extra)
    , m_layout(layout)
{
}

// The row count and multiple-selection controls are exchanged only for the list box layout, the
// one that uses them.
void ListFieldDialog::DoDataExchange(CDataExchange* pDX)
{
    FieldDialog::DoDataExchange(pDX);
    DDX_Control(pDX, static_cast<int>(m_layout.itemsId), m_list);
    if (m_layout.isListBox) {
        ExchangeSize(pDX, IDC_LISTBOX_ROWS, IDC_LISTBOX_ROWS_SPIN, m_spinRows, m_nRows);
        DDX_Check(pDX, IDC_LISTBOX_MULTIPLE, m_bMultiple);
    }
}

// The base call comes first because the lines can only be added once the exchange has bound m_list
// to its control.
BOOL ListFieldDialog::OnInitDialog()
{
    FieldDialog::OnInitDialog();
    if (m_layout.isListBox)
        SetUpSize(m_spinRows, m_nRows);
    // The list reads values straight from the dialog's own copy while painting, so later edits
    // show without being handed over again.
    m_list.m_items = &m_items;
    m_list.SetCheckStyle(BS_AUTOCHECKBOX);
    // Labels decide how many lines there are; a label without a stored state starts unchecked.
    for (size_t i = 0; i < m_items.labels.size(); ++i) {
        m_list.AddString(m_items.labels[i]);
        m_list.SetCheck(static_cast<int>(i), i < m_items.states.size() ? CheckOf(m_items.states[i]) : 0);
    }
    UpdateButtons();
    return TRUE;
}

// Control ids come from the layout at run time, so one handler serves both dialogs where a static
// message map could not. Whatever is not matched, OK and Cancel included, goes on to the base
// class.
BOOL ListFieldDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == m_layout.itemsId) {
        // A selection change also runs the check comparison, which costs little when nothing
        // differs and refreshes the buttons in the end.
        if (code == CLBN_CHKCHANGE || code == LBN_SELCHANGE)
            OnCheckChange();
        else if (code == LBN_DBLCLK)
            OnEditItem();
        else if (code == LBN_SELCANCEL)
            UpdateButtons();
        return TRUE;
    }
    if (code == BN_CLICKED) {
        if (id == m_layout.addId)
            OnAddItem();
        else if (id == m_layout.editId)
            OnEditItem();
        else if (id == m_layout.removeId)
            OnRemoveItem();
        else if (id == m_layout.upId)
            OnMove(-1);
        else if (id == m_layout.downId)
            OnMove(+1);
        else if (m_layout.isListBox && id == IDC_LISTBOX_MULTIPLE)
            OnMultipleClicked();
        else
            return FieldDialog::OnCommand(wParam, lParam);
        return TRUE;
    }
    return FieldDialog::OnCommand(wParam, lParam);
}

// Returns the highlighted lines, not the checked ones, in ascending order. Callers depend on that
// order: front() is the topmost line and back() the lowest.
std::vector<int> ListFieldDialog::SelectedItems()
{
    // The count is negative when the list reports an error; clamping it to 0 gives an empty result
    // instead of a huge allocation.
    std::vector<int> selected(static_cast<size_t>(std::max(0, m_list.GetSelCount())));
    if (!selected.empty())
        selected.resize(static_cast<size_t>(
            std::max(0, m_list.GetSelItems(static_cast<int>(selected.size()), selected.data()))));
    std::sort(selected.begin(), selected.end());
    return selected;
}

void ListFieldDialog::UpdateButtons()
{
    const int count = m_list.GetCount();
    const std::vector<int> selected = SelectedItems();
    auto enable = [&](UINT id, bool on) {
        if (CWnd* button = GetDlgItem(static_cast<int>(id)))
            button->EnableWindow(on);
    };
    enable(m_layout.addId, static_cast<size_t>(count) < DR_ListItems::kMaxItems);
    enable(m_layout.editId, selected.size() == 1);
    enable(m_layout.removeId, !selected.empty());
    enable(m_layout.upId, !selected.empty() && selected.front() > 0);
    enable(m_layout.downId, !selected.empty() && selected.back() < count - 1);
}

// Stores one item's state and shows it, then applies the single-selection rule. With item 0
// selected, selecting item 2 in a single-selection list sets item 0 to unselected in both the
// model and its box. Items in other states, such as R_ITEM_NONE, are left alone.
void ListFieldDialog::TakeState(int index, UINT state)
{
    PutItem(m_items.states, index, state);
    m_list.SetCheck(index, CheckOf(state));
    if (state != R_ITEM_SELECTED || (m_layout.isListBox && m_bMultiple))
        return;
    for (size_t i = 0; i < m_items.states.size(); ++i) {
        if (static_cast<int>(i) != index && m_items.states[i] == R_ITEM_SELECTED) {
            m_items.states[i] = R_ITEM_UNSELECTED;
            m_list.SetCheck(static_cast<int>(i), 0);
        }
    }
}

// Finds what the user changed by comparing each box with the stored state. In a single-selection
// list with item 2 selected, checking item 0 differs at index 0; TakeState then clears box 2 at
// once, so the loop finds index 2 already in agreement and the new choice wins.
void ListFieldDialog::OnCheckChange()
{
    // The model follows the boxes as soon as they change, never only when a line is painted.
    for (int i = 0; i < m_list.GetCount(); ++i) {
        const UINT shown = m_list.GetCheck(i) == 1 ? R_ITEM_SELECTED : R_ITEM_UNSELECTED;
        const UINT held
            = static_cast<size_t>(i) < m_items.states.size() ? m_items.states[static_cast<size_t>(i)] : 0;
        // The undetermined mark 2 stands for no selection state, so it must not be turned into
        // unselected here.
        if (m_list.GetCheck(i) != 2 && shown != held)
            TakeState(i, shown);
    }
    UpdateButtons();
}

// Runs the item dialog on the three arguments and writes them back only on OK, so a cancelled edit
// leaves the caller's values as they were.
bool ListFieldDialog::EditItem(int index, CString& value, CString& label, int& selected)
{
    // The item dialog refers to m_items for its uniqueness check, so callers must not store the
    // result before this returns.
    ItemPropertiesDialog item(this, m_items, index);
    item.m_strValue = value;
    item.m_strLabel = label;
    item.m_bSelected = selected;
    if (item.DoModal() != IDOK)
        return false;
    value = item.m_strValue;
    label = item.m_strLabel;
    selected = item.m_bSelected;
    return true;
}

// The new item's index equals the current count, which tells the item dialog that there is no
// existing item to leave out of its duplicate check.
void ListFieldDialog::OnAddItem()
{
    const int count = static_cast<int>(m_items.values.size());
    // Item names stop at "9999": a further item could not be stored.
    if (static_cast<size_t>(count) >= DR_ListItems::kMaxItems)
        return;
    CString value, label;
    int selected = 0;
    if (!EditItem(count, value, label, selected))
        return;
    m_items.values.push_back(value);
    m_items.labels.push_back(label);
    // The item enters as unselected, and TakeState selects it afterwards so that a previous
    // selection is cleared by the usual rule. The line must exist by then, since TakeState also
    // sets its box.
    m_items.states.push_back(R_ITEM_UNSELECTED);
    m_list.AddString(label);
    TakeState(count, selected ? R_ITEM_SELECTED : R_ITEM_UNSELECTED);
    UpdateButtons();
}

// Edits the highlighted items one after another; cancelling one goes on to the next. The button
// needs exactly one highlighted line, but a double click arrives here without that test.
void ListFieldDialog::OnEditItem()
{
    for (int index : SelectedItems()) {
        CString value = ItemText(m_items.values, index);
        CString label = ItemText(m_items.labels, index);
        int selected = ItemState(m_items.states, index) == R_ITEM_SELECTED;
        if (!EditItem(index, value, label, selected))
            continue;
        PutItem(m_items.values, index, value);
        PutItem(m_items.labels, index, label);
        // The text of a line is replaced by inserting the new one and deleting the old, now one
        // lower: for index 2 the old line is at 3. The count is the same afterwards, so the
        // remaining indexes stay valid.
        m_list.InsertString(index, label);
        m_list.DeleteString(static_cast<UINT>(index + 1));
        m_list.SetFocus();
        // The inserted line has no check yet, so the state is applied even when it did not change.
        TakeState(index, selected ? R_ITEM_SELECTED : R_ITEM_UNSELECTED);
    }
    UpdateButtons();
}

void ListFieldDialog::OnRemoveItem()
{
    if (MessageBox(g_module.String(IDS_LIST_DELETE_ITEMS), nullptr, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    std::vector<int> selected = SelectedItems();
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        const auto at = static_cast<size_t>(*it);
        // Each array is tested by itself because labels or states can be shorter than the values.
        if (at < m_items.values.size())
            m_items.values.erase(m_items.values.begin() + static_cast<std::ptrdiff_t>(at));
        if (at < m_items.labels.size())
            m_items.labels.erase(m_items.labels.begin() + static_cast<std::ptrdiff_t>(at));
        if (at < m_items.states.size())
            m_items.states.erase(m_items.states.begin() + static_cast<std::ptrdiff_t>(at));
        m_list.DeleteString(static_cast<UINT>(*it));
    }
    UpdateButtons();
}

// Moves the highlighted lines one place up for -1 or down for +1, and does nothing if the
// outermost one is already at the edge.
void ListFieldDialog::OnMove(int direction)
{
    std::vector<int> selected = SelectedItems();
    const int count = m_list.GetCount();
    if (selected.empty() || (direction < 0 && selected.front() == 0)
        || (direction > 0 && selected.back() >= count - 1))
        return;
    // Moving down starts at the bottom. With 1 and 2 highlighted, 2 goes to 3 and then 1 to 2;
    // starting at 1 would put that item at 2, and the next step would carry the same item on to 3.
    if (direction > 0)
        std::reverse(selected.begin(), selected.end());
    for (int index : selected) {
        const int other = index + direction;
        const auto a = static_cast<size_t>(index), b = static_cast<size_t>(other);
        if (a < m_items.values.size() && b < m_items.values.size())
            std::swap(m_items.values[a], m_items.values[b]);
        if (a < m_items.labels.size() && b < m_items.labels.size())
            std::swap(m_items.labels[a], m_items.labels[b]);
        if (a < m_items.states.size() && b < m_items.states.size())
            std::swap(m_items.states[a], m_items.states[b]);
        // The line moves with its check and its selection.
        m_list.DeleteString(static_cast<UINT>(index));
        // The model is already swapped, so the text and check for the new place are read from
        // there. Deleting the line has let its neighbour slide into the vacated index.
        m_list.InsertString(other, ItemText(m_items.labels, other));
        m_list.SetCheck(other, CheckOf(static_cast<UINT>(ItemState(m_items.states, other))));
        m_list.SetCheck(index, CheckOf(static_cast<UINT>(ItemState(m_items.states, index))));
        m_list.SetSel(other, TRUE);
    }
    UpdateButtons();
}

// The flag is read from the box before anything else because TakeState consults it. On switching
// to single selection, reselecting the first selected item makes TakeState clear the rest.
void ListFieldDialog::OnMultipleClicked()
{
    m_bMultiple = IsDlgButtonChecked(IDC_LISTBOX_MULTIPLE) == BST_CHECKED;
    if (!m_bMultiple) {
        auto first = std::find(m_items.states.begin(), m_items.states.end(), UINT(R_ITEM_SELECTED));
        if (first != m_items.states.end())
            TakeState(static_cast<int>(first - m_items.states.begin()), R_ITEM_SELECTED);
    }
    UpdateButtons();
}

// Tests run in a fixed order and stop at the first failure: blank name, empty list, then a name
// already in use. Without a checker the last test is skipped.
bool ListFieldDialog::IsAccepted()
{
    if (NameIsBlank())
        return false;
    if (m_items.values.empty()) {
        Refuse(m_layout.emptyMessageId);
        return false;
    }
    if (m_checker && !m_checker->IsNameUnique(m_strName)) {
        Refuse(IDS_FORM_NAME_NOT_UNIQUE);
        return false;
    }
    return true;
}

// The closing false leaves out the row and multiple controls and holds the list to one selected
// item.
ComboBoxDialog::ComboBoxDialog(FieldNameChecker* checker, CString* extra)
    : ListFieldDialog({ { IDD_COMBOBOX, "jvcgi32\\ComboBoxDialog", "ComboBoxProperties", IDC_COMBOBOX_NAME, 0,
                            IDC_COMBOBOX_EXTRA },
                          IDC_COMBOBOX_ITEMS, IDC_COMBOBOX_ADD, IDC_COMBOBOX_EDIT, IDC_COMBOBOX_REMOVE,
                          IDC_COMBOBOX_UP, IDC_COMBOBOX_DOWN, IDS_COMBOBOX_EMPTY, false },
        checker, extra)
{
}

// The closing true turns on the row count and the multiple-selection box.
ListBoxDialog::ListBoxDialog(FieldNameChecker* checker, CString* extra)
    : ListFieldDialog({ { IDD_LISTBOX, "jvcgi32\\ListBoxDialog", "ListBoxProperties", IDC_LISTBOX_NAME, 0,
                            IDC_LISTBOX_EXTRA },
                          IDC_LISTBOX_ITEMS, IDC_LISTBOX_ADD, IDC_LISTBOX_EDIT, IDC_LISTBOX_REMOVE,
                          IDC_LISTBOX_UP, IDC_LISTBOX_DOWN, IDS_LISTBOX_EMPTY, true },
        checker, extra)
{
}

BEGIN_MESSAGE_MAP(ItemPropertiesDialog, CDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

ItemPropertiesDialog::ItemPropertiesDialog(CWnd* parent, const DR_ListItems& items, int index)
    : CDialog(IDD_ITEMPROPERTIES, parent)
    , m_btnHelp("ItemProperties")
    , m_items(items)
    , m_index(index)
{
}

// Runs in both directions: it fills the controls when the dialog opens and reads them back when
// OnOK calls UpdateData.
void ItemPropertiesDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_HELP_BUTTON, m_btnHelp);
    DDX_Text(pDX, IDC_ITEM_LABEL, m_strLabel);
    DDX_Text(pDX, IDC_ITEM_VALUE, m_strValue);
    DDX_Check(pDX, IDC_ITEM_SELECTED, m_bSelected);
}

BOOL ItemPropertiesDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    RestoreDialogPosition("jvcgi32\\ItemPropertiesDialog", m_hWnd);
    return TRUE;
}

// The position is saved while the window handle still exists, whichever way the dialog was closed.
void ItemPropertiesDialog::OnDestroy()
{
    SaveDialogPosition("jvcgi32\\ItemPropertiesDialog", m_hWnd);
    CDialog::OnDestroy();
}

// Trims both texts, requires a value and refuses one that another item already has, ignoring case.
// A refusal leaves the dialog open with what was typed.
void ItemPropertiesDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    m_strValue.TrimLeft();
    m_strValue.TrimRight();
    m_strLabel.TrimLeft();
    m_strLabel.TrimRight();
    auto refuse = [this](UINT id) { MessageBox(g_module.String(id), nullptr, MB_OK | MB_ICONEXCLAMATION); };
    if (m_strValue.IsEmpty()) {
        refuse(IDS_ITEM_VALUE_REQUIRED);
        return;
    }
    // An empty label takes the value before the comparison below, so the borrowed label must be
    // unique as well.
    if (m_strLabel.IsEmpty())
        m_strLabel = m_strValue;
    bool refused = false;
    for (size_t i = 0; i < m_items.values.size(); ++i) {
        // An edited item may keep its own texts. For a new item m_index equals the count, so
        // nothing is skipped.
        if (static_cast<int>(i) == m_index)
            continue;
        if (m_strValue.CompareNoCase(m_items.values[i]) == 0) {
            refuse(IDS_ITEM_VALUE_NOT_UNIQUE);
            refused = true;
            break;
        }
        if (i < m_items.labels.size() && m_strLabel.CompareNoCase(m_items.labels[i]) == 0) {
            refuse(IDS_ITEM_LABEL_NOT_UNIQUE);
            refused = true;
        }
    }
    if (!refused)
        EndDialog(IDOK);
}

} // namespace jvcgi32

namespace {

// Takes a confirmed list dialog back into the field's items, with the change bits.
void TakeItems(DR_FormField& field, DR_ListItems& items, const DR_ListItems& edited)
{
    // With a different number of items, positions no longer match up, so no item-by-item
    // comparison is tried.
    if (edited.values.size() != items.values.size()) {
        // Every array is replaced, the labels among them: the host must draw them again.
        field.AddChanges(R_CHG_VALUE | R_CHG_SELECTION | R_CHG_LABEL);
        items = edited;
        return;
    }
    // With equal counts, items are compared by position, so a reordering counts as changes at the
    // places involved.
    for (size_t i = 0; i < edited.values.size(); ++i) {
        jvcgi32::TakeChange(field, items.values[i], edited.values[i], R_CHG_VALUE);
        if (i < edited.labels.size()) {
            // The field's labels may be shorter than the edited ones; growing them first makes the
            // index valid.
            if (i >= items.labels.size())
                items.labels.resize(i + 1);
            jvcgi32::TakeChange(field, items.labels[i], edited.labels[i], R_CHG_LABEL);
        }
        if (i < edited.states.size()) {
            if (i >= items.states.size())
                items.states.resize(i + 1);
            jvcgi32::TakeChange(field, items.states[i], edited.states[i], R_CHG_SELECTION);
        }
    }
}

// A list field is as wide as its longest label.
unsigned short WidestLabel(const DR_ListItems& items)
{
    int longest = 0;
    for (const CString& label : items.labels)
        longest = std::max(longest, label.GetLength());
    // The width is stored in 16 bits: a length of 70000 becomes 65535, where a plain cast would
    // give 4464. An empty list gives 0.
    return static_cast<unsigned short>(std::min(longest, 0xFFFF));
}

} // namespace

// The dialog works on a copy of the items, and returning false before TakeItems leaves the field's
// items and width as they were.
unsigned short DR_ComboBox::RunPropertiesDialog(
    void* wrappers, CString* extraAttributes, void* wrapper, UNDO_MODE mode, void** out)
{
    return jvcgi32::RunPropertyFrame(
        *this, IDS_COMBOBOX_UNDO, wrappers, wrapper, mode, out, [&](FieldNameChecker& checker, DUndoState&) {
            jvcgi32::ComboBoxDialog dialog(&checker, extraAttributes);
            dialog.m_items = m_items;
            if (!jvcgi32::ShowFieldDialog(dialog, *this, nullptr))
                return false;
            TakeItems(*this, m_items, dialog.m_items);
            // The width is worked out afresh from the labels, so it can shrink here, unlike in
            // SetLabel.
            jvcgi32::TakeChange(*this, m_hSize, WidestLabel(dialog.m_items), R_CHG_HSIZE);
            return true;
        });
}

// Follows the drop-down list's path, with the row count and multiple flag also copied in before
// the dialog and taken back after it.
unsigned short DR_ListBox::RunPropertiesDialog(
    void* wrappers, CString* extraAttributes, void* wrapper, UNDO_MODE mode, void** out)
{
    return jvcgi32::RunPropertyFrame(
        *this, IDS_LISTBOX_UNDO, wrappers, wrapper, mode, out, [&](FieldNameChecker& checker, DUndoState&) {
            jvcgi32::ListBoxDialog dialog(&checker, extraAttributes);
            dialog.m_nRows = m_vSize;
            dialog.m_bMultiple = m_multiple;
            dialog.m_items = m_items;
            if (!jvcgi32::ShowFieldDialog(dialog, *this, nullptr))
                return false;
            TakeItems(*this, m_items, dialog.m_items);
            jvcgi32::TakeChange(*this, m_hSize, WidestLabel(dialog.m_items), R_CHG_HSIZE);
            jvcgi32::TakeChange(*this, m_vSize, static_cast<unsigned short>(dialog.m_nRows), R_CHG_VSIZE);
            jvcgi32::TakeChange(*this, m_multiple, dialog.m_bMultiple, R_CHG_OTHER);
            return true;
        });
}
