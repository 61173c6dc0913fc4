// The Query Wizard's steps in the host's tour.
#include "QueryTour.h"

#include "QuerySheetIds.h"

#include <testkit/Pump.h>
#include <win32/Controls.h>
#include <win32/Dialogs.h>
#include <win32/CommCtrl.h>
#include <win32/ListView.h>
#include <win32/PropSheet.h>
#include <win32/TreeView.h>

#include <string>

namespace host {

namespace {

// Queues the scripted steps that walk through the query sheets and the dialogs opened from them,
// and supplies the data source that the sheets work on. Nothing is clicked while the steps are
// being added: each runs later, in the order added, against the window of the modal loop it is
// handed. A step that presses a button may open a dialog, and the steps after it then act on that
// dialog until a click closes it. The order of the steps therefore has to mirror the order in
// which windows open and close.
enum SelectPage { kSelectPage, kOrderPage, kCriteriaPage, kFeedbackPage };

testkit::ModalStep Act(std::function<void(HWND)> action)
{
    return [action = std::move(action)](user::ModalLoop& loop) { action(loop.Window()); };
}

// The step keeps its own copy of picture but only the pointer name, so the name must outlive the
// script; string literals do. Messages are pumped first so that pending painting is done before
// the picture is taken.
testkit::ModalStep Shoot(const TourPicture& picture, const char* name)
{
    return [picture, name](user::ModalLoop& loop) {
        testkit::PumpMessages();
        picture(loop.Window(), name);
    };
}

// Sends the notification a real click would produce. SendMessageA returns only when the handler
// does, so if the button opens a modal dialog, this call lasts until that dialog closes. Callers
// make it the last action of their step.
void Press(HWND window, int id)
{
    SendMessageA(
        window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

void ShowPage(HWND sheet, int page)
{
    PropSheet_SetCurSel(sheet, page);
}

// Asked for afresh after each page change, since the controls belong to the current page and not
// to the sheet.
HWND Page(HWND sheet)
{
    return PropSheet_GetCurrentPageHwnd(sheet);
}

void ChooseTab(HWND dialog, int index)
{
    const HWND tabs = GetDlgItem(dialog, IDC_OPERAND_TABS);
    SendMessageA(tabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    // TCM_SETCURSEL does not notify the parent, so the dialog would keep showing the old tab's
    // controls without this hand-made TCN_SELCHANGE.
    NMHDR hdr { tabs, IDC_OPERAND_TABS, static_cast<UINT>(TCN_SELCHANGE) };
    SendMessageA(dialog, WM_NOTIFY, IDC_OPERAND_TABS, reinterpret_cast<LPARAM>(&hdr));
}

// The first node of the tree below `parent` whose label begins with `start` (any label when
// empty), searched depth first.
HTREEITEM FindNode(HWND tree, HTREEITEM first, const std::string& start)
{
    // Walks the siblings from `first`, testing each node before its children and its children
    // before the next sibling. A null `first` ends the search at once with null, which is also how
    // the recursion stops at a leaf.
    for (HTREEITEM item = first; item; item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM,
                                           TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
        char text[128] {};
        TVITEMA tvi {};
        tvi.mask = TVIF_TEXT;
        tvi.hItem = item;
        tvi.pszText = text;
        tvi.cchTextMax = sizeof text;
        SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tvi));
        if (std::string(text).rfind(start, 0) == 0 && !(start.empty() && text[0]))
            return item;
        const auto child = reinterpret_cast<HTREEITEM>(
            SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
        if (HTREEITEM found = FindNode(tree, child, start))
            return found;
    }
    return nullptr;
}

void SelectNode(HWND page, const std::string& start)
{
    const HWND tree = GetDlgItem(page, IDC_CRITERIA_TREE);
    const auto root = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    // When no label matches, FindNode gives null and the tree is left with no selection.
    SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(FindNode(tree, root, start)));
}

// Focuses the Value page's row of `field` and opens Set Value on it.
void EditValueOf(HWND sheet, const char* field)
{
    const HWND page = Page(sheet);
    const HWND list = GetDlgItem(page, IDC_VALUE_LIST);
    // The loop runs over all rows instead of stopping at the match, so that focus and selection
    // are also cleared from the others: the mask names both bits, and a state of 0 turns them off.
    // The label must equal `field` exactly.
    for (int row = 0; row < ListView_GetItemCount(list); ++row) {
        char text[64] {};
        LVITEMA item {};
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        const UINT state = std::string(text) == field ? LVIS_FOCUSED | LVIS_SELECTED : 0;
        ListView_SetItemState(list, row, state, LVIS_FOCUSED | LVIS_SELECTED);
    }
    Press(page, IDC_VALUE_EDIT);
}

} // namespace

// m_choice is declared before m_previous and so is filled first; the answer is ready by the time
// Install puts this object in place.
TourDataSource::TourDataSource(DBObject* database, const char* command)
    : m_choice { true, database, command }
    , m_previous(Install(this))
{
}

TourDataSource::~TourDataSource()
{
    // Puts the earlier object back, so nested instances must be destroyed in reverse order of
    // their creation.
    Install(m_previous);
}

DQueryDataSource TourDataSource::ChooseDataSource(DDBList&, DBObject*, const CString&)
{
    return m_choice;
}

void AddSelectSheetSteps(testkit::ModalScript& script, const TourPicture& picture)
{
    script.Then(Shoot(picture, "query-select.png"));
    script.Then(Act([](HWND sheet) { ShowPage(sheet, kOrderPage); })).Then(Shoot(picture, "query-order.png"));
    // An OR around the price range, then a quantity range added under it.
    script.Then(Act([](HWND sheet) {
        ShowPage(sheet, kCriteriaPage);
        // The node is selected first because the insertion applies to the selected node.
        SelectNode(Page(sheet), "Items.Price");
        Press(Page(sheet), IDC_CRITERIA_INSERT_LOGIC);
    }));
    script.Then(Shoot(picture, "query-logic.png"));
    script.Then(Act([](HWND dialog) { SendDlgItemMessageA(dialog, IDC_LOGIC_TYPE, CB_SETCURSEL, 1, 0); }))
        .Click(IDOK);
    script.Then(Act([](HWND sheet) { Press(Page(sheet), IDC_CRITERIA_ADD_CONDITION); }));
    script.Then(Act([](HWND dialog) {
        // A start index of -1 searches the list from its top. CB_SELECTSTRING raises no
        // CBN_SELCHANGE, so one is sent by hand once both lists are set, and the numbers are
        // entered only after it.
        SendDlgItemMessageA(dialog, IDC_CONDITION_FIELDS, CB_SELECTSTRING, static_cast<WPARAM>(-1),
            reinterpret_cast<LPARAM>("Items.Qty"));
        SendDlgItemMessageA(dialog, IDC_CONDITION_OPERATORS, CB_SELECTSTRING, static_cast<WPARAM>(-1),
            reinterpret_cast<LPARAM>("BETWEEN"));
        // The boxes follow the new field and operator.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_CONDITION_OPERATORS, CBN_SELCHANGE),
            reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_CONDITION_OPERATORS)));
        SetDlgItemTextA(dialog, IDC_OPERAND_INTEGER1, "1");
        SetDlgItemTextA(dialog, IDC_OPERAND_INTEGER2, "10");
    }));
    script.Then(Shoot(picture, "query-condition-value.png"));
    script.Then(Act([](HWND dialog) { ChooseTab(dialog, 1); }))
        .Then(Shoot(picture, "query-condition-control.png"));
    script.Then(Act([](HWND dialog) { ChooseTab(dialog, 2); }))
        .Then(Shoot(picture, "query-condition-join.png"));
    script.Then(Act([](HWND dialog) {
        ChooseTab(dialog, 0);
        // Entered again after the visit to the other tabs, so the condition does not depend on the
        // boxes having kept their values.
        SetDlgItemTextA(dialog, IDC_OPERAND_INTEGER1, "1");
        SetDlgItemTextA(dialog, IDC_OPERAND_INTEGER2, "10");
    }));
    script.Click(IDOK);
    script.Then(Shoot(picture, "query-criteria.png"));
    script.Then(Act([](HWND sheet) { Press(Page(sheet), IDC_CRITERIA_SHOW_SQL); }))
        .Then(Shoot(picture, "query-sql-text.png"))
        .Click(IDOK);
    script.Then(Act([](HWND sheet) { ShowPage(sheet, kFeedbackPage); }))
        .Then(Shoot(picture, "query-feedback.png"));
    script.Click(IDCANCEL);
}

void AddUpdateSheetSteps(testkit::ModalScript& script, const TourPicture& picture)
{
    // The price is bound to a form field: Set Value opens on its Control tab.
    script.Then(Act([](HWND sheet) { EditValueOf(sheet, "Price"); }));
    script.Then(Shoot(picture, "query-set-value-control.png"));
    script.Then(Act([](HWND dialog) {
        ChooseTab(dialog, 0);
        SetDlgItemTextA(dialog, IDC_OPERAND_DOUBLE1, "12.5");
    }));
    script.Then(Shoot(picture, "query-set-value.png")).Click(IDOK);
    script.Then(Shoot(picture, "query-value-update.png"));
    script.Click(IDCANCEL);
}

} // namespace host
