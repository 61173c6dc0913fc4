// The menu bar the menu tests share: a File menu with accelerators, a checked item, a separator
// and a submenu; an Edit menu with a grayed first item and two items sharing a mnemonic; a
// grayed View menu; and a Help menu at the bar's right end.
#pragma once

#include <win32/Menus.h>

namespace usertest {

enum SampleCommand : UINT {
    kNew = 101,
    kOpen,
    kExit,
    kOne = 111,
    kTwo,
    kUndo = 201,
    kCut,
    kSelectAll,
    kSearch,
    kZoom = 251,
    kAbout = 301,
};

inline HMENU SampleMenuBar()
{
    HMENU recent = CreatePopupMenu();
    AppendMenuA(recent, MF_STRING, kOne, "&One");
    AppendMenuA(recent, MF_STRING, kTwo, "&Two");
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, kNew, "&New\tCtrl+N");
    AppendMenuA(file, MF_STRING | MF_CHECKED, kOpen, "&Open...\tCtrl+O");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "&Recent");
    AppendMenuA(file, MF_STRING, kExit, "E&xit");
    HMENU edit = CreatePopupMenu();
    AppendMenuA(edit, MF_STRING | MF_GRAYED, kUndo, "&Undo\tCtrl+Z");
    AppendMenuA(edit, MF_STRING, kCut, "Cu&t\tCtrl+X");
    AppendMenuA(edit, MF_STRING, kSelectAll, "&Select all");
    AppendMenuA(edit, MF_STRING, kSearch, "&Search...");
    HMENU view = CreatePopupMenu();
    AppendMenuA(view, MF_STRING, kZoom, "&Zoom");
    HMENU help = CreatePopupMenu();
    AppendMenuA(help, MF_STRING, kAbout, "&About");
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Edit");
    AppendMenuA(bar, MF_POPUP | MF_GRAYED, reinterpret_cast<UINT_PTR>(view), "&View");
    AppendMenuA(bar, MF_POPUP | MF_HELP, reinterpret_cast<UINT_PTR>(help), "&Help");
    return bar;
}

} // namespace usertest
