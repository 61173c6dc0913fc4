// The common controls survive a parent that destroys them in its answer to each kind of call
// they make to it (see ControlReentry.h).
#include "ControlReentry.h"

namespace {

using reentry::Click;
using reentry::Key;
using reentry::Repaint;
using reentry::Send;

constexpr int kCommand = 100;
constexpr RECT kFirstTool { 0, 0, 50, 50 };
constexpr RECT kSecondTool { 60, 0, 110, 50 };

void AddTabs(HWND tabs)
{
    for (const char* text : { "One", "Two" }) {
        TCITEMA item {};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<LPSTR>(text);
        Send(tabs, TCM_INSERTITEMA, 9, reinterpret_cast<LPARAM>(&item));
    }
}

void ClickSecondTab(HWND tabs)
{
    RECT rc {};
    Send(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rc));
    Send(tabs, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.left + 2, rc.top + 2));
}

void AddButton(HWND toolbar)
{
    const TBBUTTON button { 0, kCommand, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0 };
    Send(toolbar, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&button));
}

// Tools of the tooltip in its parent: one whose text is asked for, and one with text of its own.
void AddTool(HWND tip, RECT rc, UINT_PTR id, LPSTR text)
{
    TOOLINFOA info {};
    info.cbSize = sizeof info;
    info.hwnd = GetParent(tip);
    info.uId = id;
    info.rect = rc;
    info.lpszText = text;
    Send(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

// The mouse as the tool's window relays it: over the first or the second tool.
void HoverTool(HWND tip, const RECT& tool)
{
    MSG moved { GetParent(tip), WM_MOUSEMOVE, 0, MAKELPARAM(tool.left + 5, tool.top + 5), 0, {} };
    Send(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&moved));
}

constexpr UINT_PTR kShowTimer = 1; // the tooltip's hover delay

void AddCallbackTool(HWND tip)
{
    AddTool(tip, kFirstTool, 1, LPSTR_TEXTCALLBACKA);
    HoverTool(tip, kFirstTool);
}

void ShowFirstOfTwoTools(HWND tip)
{
    AddTool(tip, kFirstTool, 1, const_cast<LPSTR>("First"));
    AddTool(tip, kSecondTool, 2, const_cast<LPSTR>("Second"));
    HoverTool(tip, kFirstTool);
    Send(tip, WM_TIMER, kShowTimer);
}

// Items at the top-left of a list view in list mode, or of a tree view: the first has a child.
void AddListItems(HWND list)
{
    for (const char* text : { "One", "Two" }) {
        LVITEMA item {};
        item.mask = LVIF_TEXT;
        item.iItem = 9;
        item.pszText = const_cast<LPSTR>(text);
        Send(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
}

void AddCallbackListItem(HWND list)
{
    LVITEMA item {};
    item.mask = LVIF_TEXT;
    item.pszText = LPSTR_TEXTCALLBACKA;
    Send(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
}

HTREEITEM AddTreeItem(HWND tree, HTREEITEM parent, LPSTR text)
{
    TVINSERTSTRUCTA insert {};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = text;
    return reinterpret_cast<HTREEITEM>(
        SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

void AddTreeItems(HWND tree)
{
    HTREEITEM first = AddTreeItem(tree, TVI_ROOT, const_cast<LPSTR>("One"));
    AddTreeItem(tree, first, const_cast<LPSTR>("Child"));
    AddTreeItem(tree, TVI_ROOT, const_cast<LPSTR>("Two"));
}

void SelectFirstTreeItem(HWND tree)
{
    AddTreeItems(tree);
    Send(tree, TVM_SELECTITEM, TVGN_CARET, SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
}

const reentry::Case kCases[] = {
    { "TCN_SELCHANGING on a click", WC_TABCONTROLA, 0, { WM_NOTIFY, static_cast<int>(TCN_SELCHANGING) },
        AddTabs, ClickSecondTab },
    { "TCN_SELCHANGE on a key", WC_TABCONTROLA, 0, { WM_NOTIFY, static_cast<int>(TCN_SELCHANGE) }, AddTabs,
        [](HWND tabs) { Key(tabs, VK_RIGHT); } },
    { "WM_CTLCOLORSTATIC", WC_TABCONTROLA, 0, { WM_CTLCOLORSTATIC, 0 }, AddTabs, Repaint },
    { "UDN_DELTAPOS on a click", UPDOWN_CLASSA, 0, { WM_NOTIFY, static_cast<int>(UDN_DELTAPOS) }, nullptr,
        Click },
    { "WM_VSCROLL on a click", UPDOWN_CLASSA, 0, { WM_VSCROLL, SB_THUMBPOSITION },
        [](HWND updown) { Send(updown, UDM_SETRANGE32, 0, 10); }, Click },
    { "WM_COMMAND on a click", TOOLBARCLASSNAMEA, 0, { WM_COMMAND, BN_CLICKED }, AddButton, Click },
    { "WM_HSCROLL on a key", TRACKBAR_CLASSA, 0, { WM_HSCROLL, TB_PAGEDOWN }, nullptr,
        [](HWND bar) { Key(bar, VK_NEXT); } },
    { "WM_HSCROLL on a click", TRACKBAR_CLASSA, 0, { WM_HSCROLL, TB_PAGEDOWN }, nullptr,
        [](HWND bar) { Send(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(140, 60)); } },
    { "WM_CTLCOLORSTATIC", TRACKBAR_CLASSA, 0, { WM_CTLCOLORSTATIC, 0 }, nullptr, Repaint },
    { "TTN_NEEDTEXT as the tip shows", TOOLTIPS_CLASSA, 0, { WM_NOTIFY, static_cast<int>(TTN_NEEDTEXTA) },
        AddCallbackTool, [](HWND tip) { Send(tip, WM_TIMER, kShowTimer); } },
    { "TTN_POP as the mouse moves to another tool", TOOLTIPS_CLASSA, 0,
        { WM_NOTIFY, static_cast<int>(TTN_POP) }, ShowFirstOfTwoTools,
        [](HWND tip) { HoverTool(tip, kSecondTool); } },
    { "TTN_POP as its tool goes", TOOLTIPS_CLASSA, 0, { WM_NOTIFY, static_cast<int>(TTN_POP) },
        ShowFirstOfTwoTools,
        [](HWND tip) {
            TOOLINFOA info {};
            info.cbSize = sizeof info;
            info.hwnd = GetParent(tip);
            info.uId = 1;
            Send(tip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
        } },
    { "LVN_ITEMCHANGING on a click", WC_LISTVIEWA, LVS_LIST,
        { WM_NOTIFY, static_cast<int>(LVN_ITEMCHANGING) }, AddListItems, Click },
    { "LVN_ITEMCHANGED on a key", WC_LISTVIEWA, LVS_LIST, { WM_NOTIFY, static_cast<int>(LVN_ITEMCHANGED) },
        AddListItems, [](HWND list) { Key(list, VK_DOWN); } },
    { "LVN_GETDISPINFO as it paints", WC_LISTVIEWA, LVS_LIST,
        { WM_NOTIFY, static_cast<int>(LVN_GETDISPINFOA) }, AddCallbackListItem, Repaint },
    { "LVN_DELETEALLITEMS", WC_LISTVIEWA, LVS_LIST, { WM_NOTIFY, static_cast<int>(LVN_DELETEALLITEMS) },
        AddListItems, [](HWND list) { Send(list, LVM_DELETEALLITEMS); } },
    { "TVN_SELCHANGING on a click", WC_TREEVIEWA, 0, { WM_NOTIFY, static_cast<int>(TVN_SELCHANGINGA) },
        AddTreeItems, Click },
    { "TVN_ITEMEXPANDING on a key", WC_TREEVIEWA, 0, { WM_NOTIFY, static_cast<int>(TVN_ITEMEXPANDINGA) },
        SelectFirstTreeItem, [](HWND tree) { Key(tree, VK_RIGHT); } },
    { "TVN_DELETEITEM", WC_TREEVIEWA, 0, { WM_NOTIFY, static_cast<int>(TVN_DELETEITEMA) }, AddTreeItems,
        [](HWND tree) { Send(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)); } },
};

class CommonControlReentry : public dialogtest::ControlTest { };

TEST_F(CommonControlReentry, ParentDestroysTheControlInItsAnswer)
{
    reentry::Run(m_parent, kCases);
}

} // namespace
