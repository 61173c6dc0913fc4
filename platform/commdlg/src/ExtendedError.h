// The error CommDlgExtendedError reports: each dialog call sets it, 0 for success or Cancel.
#pragma once

#include <win32/WinTypes.h>

namespace commdlg {

void SetExtendedError(DWORD error);

} // namespace commdlg
