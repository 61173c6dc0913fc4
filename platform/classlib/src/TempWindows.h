// Temporary wrappers of a given control class, for the calls whose contract hands out a window
// as that class (a label edit as a CEdit); kept and dropped with the other temporaries.
#pragma once

#include <classlib/Controls.h>

namespace classlib {

// The permanent CEdit of the window, or a temporary one; null for no window.
CEdit* EditFromHandle(HWND hWnd);

} // namespace classlib
