// CColorDialog: ChooseColorA with the class library's hook, which hands the dialog to its
// object on the first message.
#include <classlib/ColorDialog.h>

#include <classlib/DataExchange.h>

#include "ModalFilter.h"

#include <string>

namespace {

// The dialog being run on this thread, until its hook sees the first message.
thread_local CColorDialog* g_pPendingColorDialog = nullptr;

} // namespace

IMPLEMENT_DYNAMIC(CColorDialog, CDialog)

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd)
    : CDialog(static_cast<UINT>(0), pParentWnd)
    , m_cc {}
{
    m_lpszTemplateName = nullptr;
    m_cc.lStructSize = sizeof m_cc;
    m_cc.lpCustColors = GetSavedCustomColors();
    m_cc.Flags = dwFlags | CC_ENABLEHOOK;
    if (clrInit != 0)
        m_cc.Flags |= CC_RGBINIT;
    m_cc.rgbResult = clrInit;
    m_cc.lpfnHook = &HookProc;
}

COLORREF* PASCAL CColorDialog::GetSavedCustomColors()
{
    static COLORREF colors[16] = { 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
        0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF };
    return colors;
}

void CColorDialog::SetCurrentColor(COLORREF clr)
{
    SendDlgItemMessage(
        COLOR_RED, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(std::to_string(clr & 0xFF).c_str()));
    SendDlgItemMessage(
        COLOR_GREEN, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(std::to_string(clr >> 8 & 0xFF).c_str()));
    SendDlgItemMessage(
        COLOR_BLUE, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(std::to_string(clr >> 16 & 0xFF).c_str()));
}

INT_PTR CColorDialog::DoModal()
{
    if (m_hWnd)
        return -1;
    m_cc.hwndOwner = PreModal();
    if (!(m_cc.Flags & CC_ENABLEHOOK) || !m_cc.lpfnHook) {
        m_cc.Flags |= CC_ENABLEHOOK;
        m_cc.lpfnHook = &HookProc;
    }
    CColorDialog* outer = g_pPendingColorDialog;
    g_pPendingColorDialog = this;
    classlib::ScopedModalFilter filter;
    const BOOL chosen = ::ChooseColorA(&m_cc);
    g_pPendingColorDialog = outer;
    if (m_hWnd)
        Detach();
    return chosen ? IDOK : IDCANCEL;
}

UINT_PTR CALLBACK CColorDialog::HookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!FromHandlePermanent(hWnd) && g_pPendingColorDialog) {
        CColorDialog* pDialog = g_pPendingColorDialog;
        g_pPendingColorDialog = nullptr;
        if (!pDialog->SubclassWindow(hWnd))
            return 0;
    }
    // Only the first dialog message needs the class library here: every other one already
    // passed through the object before the dialog's own procedure called this hook.
    if (message == WM_INITDIALOG)
        return static_cast<UINT_PTR>(CDialog::AfxDlgProc(hWnd, message, wParam, lParam));
    return 0;
}

void CColorDialog::OnOK()
{
    if (UpdateData(TRUE))
        Default();
}

void CColorDialog::OnCancel()
{
    Default();
}
