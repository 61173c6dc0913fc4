// CFindReplaceDialog: FindTextA or ReplaceTextA with the class library's hook, which hands the
// dialog to its object on the first message; the object ends with its window.
#include <classlib/FindReplaceDialog.h>

#include <classlib/WinApp.h>

#include "CommonDialogHook.h"

#include <algorithm>
#include <cstring>

namespace {

void CopyText(LPTSTR buffer, size_t size, LPCTSTR text)
{
    // Cuts the text to leave room for the zero: a buffer of 4 takes "abc" from "abcdef". A null
    // text becomes empty, and size must be at least 1.
    const size_t n = text ? std::min(std::strlen(text), size - 1) : 0;
    std::memcpy(buffer, text ? text : "", n);
    buffer[n] = '\0';
}

} // namespace

IMPLEMENT_DYNAMIC(CFindReplaceDialog, CDialog)

CFindReplaceDialog::CFindReplaceDialog()
    : m_fr {}
{
    m_fr.lStructSize = sizeof m_fr;
    // The dialog works in these members for as long as it is open, so the object must neither move
    // nor die before its window.
    m_fr.lpstrFindWhat = m_szFindWhat;
    m_fr.wFindWhatLen = sizeof m_szFindWhat;
    m_fr.lpstrReplaceWith = m_szReplaceWith;
    m_fr.wReplaceWithLen = sizeof m_szReplaceWith;
    m_fr.lCustData = reinterpret_cast<LPARAM>(this);
}

// The dialog is modeless: this returns once the window exists, and the object lives on until
// PostNcDestroy. A second call while the window exists fails and leaves the texts alone.
BOOL CFindReplaceDialog::Create(
    BOOL bFindDialogOnly, LPCTSTR lpszFindWhat, LPCTSTR lpszReplaceWith, DWORD dwFlags, CWnd* pParentWnd)
{
    if (m_hWnd)
        return FALSE;
    CopyText(m_szFindWhat, sizeof m_szFindWhat, lpszFindWhat);
    CopyText(m_szReplaceWith, sizeof m_szReplaceWith, lpszReplaceWith);
    m_pParentWnd = pParentWnd;
    m_fr.hwndOwner = PreModal();
    m_fr.Flags = dwFlags | FR_ENABLEHOOK;
    m_fr.lpfnHook = &HookProc;
    // GetNotifier finds its way back to the object through this field, so it must hold this
    // whenever the dialog sends a message.
    m_fr.lCustData = reinterpret_cast<LPARAM>(this);
    // Must exist before the dialog is made, because the hook's first message arrives inside
    // FindTextA or ReplaceTextA and needs to find the object.
    const classlib::PendingCommonDialog pending(*this);
    const HWND hWnd = bFindDialogOnly ? ::FindTextA(&m_fr) : ::ReplaceTextA(&m_fr);
    return hWnd != nullptr;
}

CFindReplaceDialog* PASCAL CFindReplaceDialog::GetNotifier(LPARAM lParam)
{
    const auto* fr = reinterpret_cast<const FINDREPLACE*>(lParam);
    return fr ? reinterpret_cast<CFindReplaceDialog*>(fr->lCustData) : nullptr;
}

UINT_PTR CALLBACK CFindReplaceDialog::HookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return classlib::HookCommonDialog(hWnd, message, wParam, lParam);
}

void CFindReplaceDialog::OnOK()
{
    // Default passes the command on, leaving the common dialog to act on its own button.
    Default();
}

void CFindReplaceDialog::OnCancel()
{
    Default();
}

void CFindReplaceDialog::PostNcDestroy()
{
    // The object must come from new, and pointers to it are dead once the window is destroyed.
    delete this;
}
