// Cursor objects as other window-manager areas see them.
#pragma once

#include <win32/WinTypes.h>

namespace user {

// The IDC_ value of a system cursor; 0 for other cursors and stale handles.
WORD SystemCursorId(HCURSOR cursor);
// A cursor handle for a module's cursor resource.
HCURSOR CreateModuleCursor();

} // namespace user
