#include "CommonDialogHook.h"

namespace classlib {
namespace {

thread_local CDialog* g_pPending = nullptr;

} // namespace

PendingCommonDialog::PendingCommonDialog(CDialog& dialog)
    : m_outer(g_pPending)
{
    g_pPending = &dialog;
}

PendingCommonDialog::~PendingCommonDialog()
{
    g_pPending = m_outer;
}

UINT_PTR HookCommonDialog(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!CWnd::FromHandlePermanent(hWnd) && g_pPending) {
        CDialog* pDialog = g_pPending;
        g_pPending = nullptr;
        if (!pDialog->SubclassWindow(hWnd))
            return 0;
    }
    if (message == WM_INITDIALOG)
        return static_cast<UINT_PTR>(CDialog::AfxDlgProc(hWnd, message, wParam, lParam));
    return 0;
}

} // namespace classlib
