// The list and combo boxes survive a parent that destroys them in its answer to each kind of call
// they make to it (see ControlReentry.h).
#include "ControlReentry.h"

#include <string>

namespace {

using reentry::Click;
using reentry::Key;
using reentry::Repaint;
using reentry::Send;

void AddItems(HWND control)
{
    char name[16] {};
    GetClassNameA(control, name, sizeof name);
    const bool combo = std::string(name) == WC_COMBOBOXA;
    for (const char* item : { "alpha", "beta", "gamma" })
        Send(control, combo ? CB_ADDSTRING : LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
}

void ClickSecondItem(HWND list)
{
    Send(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 20));
}

void DropDownThenKey(HWND combo, int vk)
{
    Send(combo, CB_SHOWDROPDOWN, TRUE);
    Key(combo, vk);
}

const reentry::Case kCases[] = {
    { "LBN_SELCHANGE on a click", WC_LISTBOXA, LBS_NOTIFY, { WM_COMMAND, LBN_SELCHANGE }, AddItems,
        ClickSecondItem },
    { "LBN_SETFOCUS on a click", WC_LISTBOXA, LBS_NOTIFY, { WM_COMMAND, LBN_SETFOCUS }, AddItems,
        ClickSecondItem },
    { "WM_MEASUREITEM", WC_LISTBOXA, LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, { WM_MEASUREITEM, 0 }, nullptr,
        AddItems },
    { "WM_DRAWITEM", WC_LISTBOXA, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, { WM_DRAWITEM, 0 }, AddItems,
        Repaint },
    { "WM_CTLCOLORLISTBOX", WC_LISTBOXA, 0, { WM_CTLCOLORLISTBOX, 0 }, AddItems, Repaint },
    { "CBN_DROPDOWN on F4", WC_COMBOBOXA, CBS_DROPDOWNLIST, { WM_COMMAND, CBN_DROPDOWN }, AddItems,
        [](HWND combo) { Key(combo, VK_F4); } },
    { "CBN_SELENDOK on Enter", WC_COMBOBOXA, CBS_DROPDOWNLIST, { WM_COMMAND, CBN_SELENDOK }, AddItems,
        [](HWND combo) { DropDownThenKey(combo, VK_RETURN); } },
    { "CBN_EDITUPDATE as the list's choice fills the field", WC_COMBOBOXA, CBS_DROPDOWN,
        { WM_COMMAND, CBN_EDITUPDATE }, AddItems, [](HWND combo) { DropDownThenKey(combo, VK_DOWN); } },
    { "CBN_SETFOCUS on a click", WC_COMBOBOXA, CBS_DROPDOWNLIST, { WM_COMMAND, CBN_SETFOCUS }, AddItems,
        Click },
    { "WM_CTLCOLORLISTBOX", WC_COMBOBOXA, CBS_DROPDOWNLIST, { WM_CTLCOLORLISTBOX, 0 }, AddItems, Repaint },
    { "WM_DRAWITEM", WC_COMBOBOXA, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, { WM_DRAWITEM, 0 },
        AddItems, Repaint },
};

class ControlReentry : public dialogtest::ControlTest { };

TEST_F(ControlReentry, ParentDestroysTheControlInItsAnswer)
{
    reentry::Run(m_parent, kCases);
}

} // namespace
