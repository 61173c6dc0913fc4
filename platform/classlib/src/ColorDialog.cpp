// CColorDialog: ChooseColorA with the class library's hook, which hands the dialog to its
// object on the first message.
#include <classlib/ColorDialog.h>

#include <classlib/DataExchange.h>

#include "CommonDialogHook.h"
#include "ModalFilter.h"

#include <string>

// Wraps the system colour dialog in a CDialog object. The constructor fills the m_cc record, and
// DoModal runs the dialog with a hook that ties its window to this object, then lets go of the
// window. The custom colours are one array shared by the whole program.
IMPLEMENT_DYNAMIC(CColorDialog, CDialog)

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd)
    : CDialog(static_cast<UINT>(0), pParentWnd)
    , m_cc {}
{
    m_lpszTemplateName = nullptr;
    m_cc.lStructSize = sizeof m_cc;
    m_cc.lpCustColors = GetSavedCustomColors();
    m_cc.Flags = dwFlags | CC_ENABLEHOOK;
    // Black needs no flag, since the dialog starts on black without CC_RGBINIT.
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
    // A COLORREF keeps red in its lowest byte: 0x00804020 puts 32, 64 and 128 in the three boxes.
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
    // The caller may have changed m_cc since construction, and without the hook the window would
    // never be tied to this object.
    if (!(m_cc.Flags & CC_ENABLEHOOK) || !m_cc.lpfnHook) {
        m_cc.Flags |= CC_ENABLEHOOK;
        m_cc.lpfnHook = &HookProc;
    }
    BOOL chosen = FALSE;
    {
        const classlib::PendingCommonDialog pending(*this);
        const classlib::ScopedModalFilter filter;
        chosen = ::ChooseColorA(&m_cc);
    }
    // The window is gone by now; a handle left here would make the next DoModal return -1.
    if (m_hWnd)
        Detach();
    return chosen ? IDOK : IDCANCEL;
}

UINT_PTR CALLBACK CColorDialog::HookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return classlib::HookCommonDialog(hWnd, message, wParam, lParam);
}

void CColorDialog::OnOK()
{
    // When the fields fail validation, Default is not called and the dialog stays open.
    if (UpdateData(TRUE))
        Default();
}

void CColorDialog::OnCancel()
{
    Default();
}
