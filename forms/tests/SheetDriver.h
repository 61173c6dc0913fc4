// Acting on the query sheet and its dialogs from a modal script: the window of the innermost
// modal loop, its pages, lists, combo boxes, tree and buttons, as a user reaches them.
#pragma once

#include "QueryFixtures.h"

#include <testkit/ModalScript.h>
#include <win32/CommCtrl.h>
#include <win32/Controls.h>
#include <win32/Dialogs.h>
#include <win32/Input.h>
#include <win32/Keyboard.h>
#include <win32/MessageBox.h>
#include <win32/PropSheet.h>
#include <win32/TreeView.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace sheetdriver {

// A step acting on the innermost modal window (the sheet, or a dialog it opened).
inline testkit::ModalStep Do(std::function<void(HWND)> action)
{
    return [action = std::move(action)](user::ModalLoop& loop) { action(loop.Window()); };
}

// Closes the message box that is up, keeping its text.
inline testkit::ModalStep Dismiss(std::vector<std::string>& texts)
{
    return [&texts](user::ModalLoop& loop) {
        texts.push_back(loop.Text());
        loop.End(IDOK);
    };
}

inline HWND CurrentPage(HWND sheet)
{
    return PropSheet_GetCurrentPageHwnd(sheet);
}

inline int CurrentIndex(HWND sheet)
{
    return static_cast<int>(SendMessageA(PropSheet_GetTabControl(sheet), TCM_GETCURSEL, 0, 0));
}

inline std::vector<std::string> TabTexts(HWND sheet)
{
    const HWND tabs = PropSheet_GetTabControl(sheet);
    std::vector<std::string> texts;
    const auto count = static_cast<int>(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[64] {};
        TCITEMA item {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(tabs, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        texts.emplace_back(text);
    }
    return texts;
}

// WM_COMMAND as a button (BN_CLICKED) or another control sends it.
inline void Command(HWND window, int id, WORD code = BN_CLICKED)
{
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

inline std::vector<std::string> ListTexts(HWND window, int id)
{
    std::vector<std::string> texts;
    const auto count = static_cast<int>(SendDlgItemMessageA(window, id, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[256] {};
        SendDlgItemMessageA(window, id, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        texts.emplace_back(text);
    }
    return texts;
}

inline std::vector<std::string> ComboTexts(HWND window, int id)
{
    std::vector<std::string> texts;
    const auto count = static_cast<int>(SendDlgItemMessageA(window, id, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[256] {};
        SendDlgItemMessageA(window, id, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        texts.emplace_back(text);
    }
    return texts;
}

// Selects the entry as a user picks it: the selection, then CBN_SELCHANGE.
inline void ChooseInCombo(HWND window, int id, const char* text)
{
    SendDlgItemMessageA(window, id, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    Command(window, id, CBN_SELCHANGE);
}

inline void SelectInList(HWND window, int id, std::vector<int> indexes)
{
    SendDlgItemMessageA(window, id, LB_SETSEL, FALSE, -1);
    for (int index : indexes)
        SendDlgItemMessageA(window, id, LB_SETSEL, TRUE, index);
}

inline HTREEITEM TreeNext(HWND tree, HTREEITEM item, UINT code)
{
    return reinterpret_cast<HTREEITEM>(
        SendMessageA(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
}

inline std::string TreeText(HWND tree, HTREEITEM item)
{
    char text[256] {};
    TVITEMA tvi {};
    tvi.mask = TVIF_TEXT;
    tvi.hItem = item;
    tvi.pszText = text;
    tvi.cchTextMax = sizeof text;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tvi));
    return text;
}

inline void TreeSelect(HWND tree, HTREEITEM item)
{
    SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
}

// The tree as "label" lines indented two blanks per level ("" labels show as "-").
inline std::string TreeOutline(HWND tree)
{
    std::string outline;
    std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM item, int depth) {
        for (; item; item = TreeNext(tree, item, TVGN_NEXT)) {
            const std::string label = TreeText(tree, item);
            outline
                += std::string(2 * static_cast<size_t>(depth), ' ') + (label.empty() ? "-" : label) + "\n";
            walk(TreeNext(tree, item, TVGN_CHILD), depth + 1);
        }
    };
    walk(TreeNext(tree, nullptr, TVGN_ROOT), 0);
    return outline;
}

// Clicks a tab of a dialog's tab control as a user does: the selection, then TCN_SELCHANGE.
inline void ChooseTab(HWND dialog, int id, int index)
{
    const HWND tabs = GetDlgItem(dialog, id);
    SendMessageA(tabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    NMHDR hdr { tabs, static_cast<UINT_PTR>(id), static_cast<UINT>(TCN_SELCHANGE) };
    SendMessageA(dialog, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&hdr));
}

// Database Shop in the document's definitions, and the real sheet run on a query of it.
class SheetTest : public ::testing::Test {
protected:
    DDB ddb;
    querytest::Shop shop = querytest::BuildShop(*DDB::pDDBList);

    DQuery* NewQuery(const char* command)
    {
        ddb.m_pCurrentDB = shop.db;
        DQuery* query = ddb.InitQObject("Q");
        query->m_strCommand = command;
        return query;
    }
    // Runs the real sheet on `query` with `script` acting inside it; true on OK.
    bool Run(DQuery& query, testkit::ModalScript& script)
    {
        const bool ok = DQueryDialogs::Current().RunQuerySheet(
            "Query Properties", query, *DDB::pDDBList, shop.db, nullptr);
        EXPECT_TRUE(script.Errors().empty()) << script.Errors().front();
        return ok;
    }
};

} // namespace sheetdriver
