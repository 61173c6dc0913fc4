// The standard controls survive a parent that destroys them in its answer to each kind of call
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

void PressSpace(HWND button)
{
    Send(button, WM_KEYDOWN, VK_SPACE);
    Send(button, WM_KEYUP, VK_SPACE);
}

void DropDownThenKey(HWND combo, int vk)
{
    Send(combo, CB_SHOWDROPDOWN, TRUE);
    Key(combo, vk);
}

const reentry::Case kCases[] = {
    { "BN_CLICKED", WC_BUTTONA, BS_PUSHBUTTON, { WM_COMMAND, BN_CLICKED }, nullptr, PressSpace },
    { "BN_CLICKED after an automatic check", WC_BUTTONA, BS_AUTOCHECKBOX, { WM_COMMAND, BN_CLICKED }, nullptr,
        Click },
    { "BN_SETFOCUS on a click", WC_BUTTONA, BS_PUSHBUTTON | BS_NOTIFY, { WM_COMMAND, BN_SETFOCUS }, nullptr,
        Click },
    { "WM_CTLCOLORBTN", WC_BUTTONA, BS_PUSHBUTTON, { WM_CTLCOLORBTN, 0 }, nullptr, Repaint },
    { "WM_CTLCOLORSTATIC", WC_BUTTONA, BS_AUTOCHECKBOX, { WM_CTLCOLORSTATIC, 0 }, nullptr, Repaint },
    { "WM_DRAWITEM", WC_BUTTONA, BS_OWNERDRAW, { WM_DRAWITEM, 0 }, nullptr, Repaint },
    { "STN_CLICKED", WC_STATICA, SS_NOTIFY, { WM_COMMAND, STN_CLICKED }, nullptr, Click },
    { "WM_CTLCOLORSTATIC", WC_STATICA, SS_LEFT, { WM_CTLCOLORSTATIC, 0 }, nullptr, Repaint },
    { "WM_DRAWITEM", WC_STATICA, SS_OWNERDRAW, { WM_DRAWITEM, 0 }, nullptr, Repaint },
    { "EN_UPDATE while typing", WC_EDITA, ES_AUTOHSCROLL, { WM_COMMAND, EN_UPDATE }, nullptr,
        [](HWND edit) { Send(edit, WM_CHAR, 'x'); } },
    { "EN_SETFOCUS on a click", WC_EDITA, 0, { WM_COMMAND, EN_SETFOCUS }, nullptr, Click },
    { "WM_CTLCOLOREDIT", WC_EDITA, 0, { WM_CTLCOLOREDIT, 0 }, nullptr, Repaint },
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
    { "WM_VSCROLL on a click", WC_SCROLLBARA, SBS_VERT, { WM_VSCROLL, SB_LINEUP }, nullptr, Click },
    { "WM_VSCROLL on a key", WC_SCROLLBARA, SBS_VERT, { WM_VSCROLL, SB_LINEDOWN }, nullptr,
        [](HWND bar) { Key(bar, VK_DOWN); } },
    { "WM_CTLCOLORSCROLLBAR", WC_SCROLLBARA, SBS_VERT, { WM_CTLCOLORSCROLLBAR, 0 }, nullptr, Repaint },
};

class ControlReentry : public dialogtest::ControlTest { };

TEST_F(ControlReentry, ParentDestroysTheControlInItsAnswer)
{
    reentry::Run(m_parent, kCases);
}

} // namespace
