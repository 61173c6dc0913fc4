// Template items that name a hosted control by class id ("{...}" as the item's class): the
// dialog manager cannot make them itself, so it keeps them for the class library, whose control
// host makes them while the dialog initialises.
#pragma once

#include <win32/Window.h>

#include <string>
#include <vector>

namespace user {

struct HostedDialogItem {
    std::string classId;
    std::string title;
    UINT id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect {}; // in the dialog's client pixels
    // The control made just before it in template order (its place in the tab order), or null
    // when it comes first.
    HWND previous = nullptr;
};

// Hands over the dialog's hosted items once; later calls give none.
PLATFORM_API std::vector<HostedDialogItem> TakeHostedDialogItems(HWND hDlg);

// Whether a template item's class names a hosted control rather than a window class.
bool IsHostedControlClass(const std::string& className);

} // namespace user
