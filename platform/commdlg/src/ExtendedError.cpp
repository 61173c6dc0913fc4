/*
 * Keeps the last dialog error in a per-thread slot, so one thread's dialog never overwrites
 * another's.
 */
#include "ExtendedError.h"

#include <win32/CommDlg.h>

namespace commdlg {

namespace {

thread_local DWORD g_lastError = 0;

} // namespace

void SetExtendedError(DWORD error)
{
    g_lastError = error;
}

} // namespace commdlg

DWORD WINAPI CommDlgExtendedError()
{
    return commdlg::g_lastError;
}
