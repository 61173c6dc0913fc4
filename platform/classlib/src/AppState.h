// State the class library's window, dialog and application files share.
#pragma once

#include <win32/WinTypes.h>

namespace classlib {

// Shows, hides or restores the wait cursor through the application object when there is one.
void DoWaitCursor(int nCode);

} // namespace classlib
