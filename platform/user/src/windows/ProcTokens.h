// 32-bit tokens for window procedures: GWL_WNDPROC carries a LONG, too small for a pointer, so
// it carries a token that CallWindowProc and SetWindowLong turn back into the procedure.
#pragma once

#include <win32/Messages.h>

namespace user {

LONG TokenForProc(WNDPROC proc);
// The procedure a token stands for, the pointer itself when it is not a token, null for a
// value that looks like a token but was never handed out.
WNDPROC ProcFromValue(LONG_PTR value);

} // namespace user
