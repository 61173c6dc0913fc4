// DHelpButton: opens the dialog's help viewer, keeps its toolbar up to date while it is open,
// closes it with the dialog, and turns the command-help message of the dialog into a click.
#include <zqhelp/HelpButton.h>

#include <zqhelp/HelpViewerModal.h>

#include "HelpIds.h"
#include "LibraryModule.h"

#include <memory>
#include <utility>

namespace {

constexpr UINT kUpdatePeriodMs = 200;

} // namespace

BEGIN_MESSAGE_MAP(DHelpButton, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_MESSAGE(WM_CLOSEHELP, OnCloseHelp)
END_MESSAGE_MAP()

DHelpButton::DHelpButton() = default;

DHelpButton::DHelpButton(CString topic)
    : m_topic(std::move(topic))
{
}

DHelpButton::~DHelpButton()
{
    // A window that outlives its object would be destroyed by the base class, past this
    // class's OnDestroy; destroy it here so the viewer goes with it.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

void DHelpButton::SetTopic(CString topic)
{
    m_topic = std::move(topic);
}

CString DHelpButton::GetTopic() const
{
    return m_topic;
}

void DHelpButton::OnButtonClick()
{
    OnClicked();
}

void DHelpButton::OnClicked()
{
    if (m_pViewer) {
        m_pViewer->ShowWindow(SW_RESTORE);
        m_pViewer->SetFocus();
        return;
    }
    auto viewer = std::make_unique<DHelpViewerModal>();
    DHelpTopic topic(TopicDialog, m_topic + ".htm");
    if (!viewer->Create(topic, this))
        return; // the viewer told the user; the next click tries again
    m_pViewer = viewer.release();
    SetTimer(IDT_HELP_UPDATE, kUpdatePeriodMs, nullptr);
}

void DHelpButton::OnTimer(UINT_PTR nIDEvent)
{
    if (m_pViewer && ::IsWindow(m_pViewer->GetSafeHwnd())) {
        m_pViewer->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        m_pViewer->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, FALSE);
    }
    CButton::OnTimer(nIDEvent);
}

LRESULT DHelpButton::OnCloseHelp(WPARAM, LPARAM)
{
    if (!m_pViewer)
        return 0;
    KillTimer(IDT_HELP_UPDATE);
    CloseViewer();
    return 0;
}

void DHelpButton::OnDestroy()
{
    CButton::OnDestroy();
    RestoreDialogProc();
    if (m_pViewer)
        CloseViewer();
}

void DHelpButton::CloseViewer()
{
    DHelpViewerModal* viewer = std::exchange(m_pViewer, nullptr);
    viewer->DestroyWindow();
    delete viewer;
}

void DHelpButton::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    SetWindowText(help::g_module.String(IDS_HELP_BUTTON));
}

BOOL DHelpButton::InstallF1Proc()
{
    const HWND dialog = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    if (!dialog || m_pfnSavedProc || ::GetDlgItem(dialog, IDC_HELP_BUTTON) != m_hWnd)
        return FALSE;
    m_pfnSavedProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DHelpButton::F1Proc)));
    return m_pfnSavedProc != nullptr;
}

void DHelpButton::RestoreDialogProc()
{
    const WNDPROC saved = std::exchange(m_pfnSavedProc, nullptr);
    const HWND dialog = ::GetParent(m_hWnd);
    if (!saved || !dialog)
        return;
    // Only undo our own subclassing: a procedure installed over F1Proc since then stays.
    if (::GetWindowLongPtrA(dialog, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&DHelpButton::F1Proc))
        ::SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(saved));
}

LRESULT CALLBACK DHelpButton::F1Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND item = ::GetDlgItem(hwnd, IDC_HELP_BUTTON);
    if (message == WM_COMMANDHELP) {
        if (item)
            ::PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDC_HELP_BUTTON, 0), reinterpret_cast<LPARAM>(item));
        return 0;
    }
    const auto* button = dynamic_cast<const DHelpButton*>(CWnd::FromHandlePermanent(item));
    if (button && button->m_pfnSavedProc)
        return ::CallWindowProcA(button->m_pfnSavedProc, hwnd, message, wParam, lParam);
    // No Help button keeps the dialog's procedure: its class's own procedure is the best
    // stand-in, and the default one when that is this procedure too.
    const auto classProc = reinterpret_cast<WNDPROC>(::GetClassLongPtrA(hwnd, GCL_WNDPROC));
    if (classProc && classProc != &DHelpButton::F1Proc)
        return ::CallWindowProcA(classProc, hwnd, message, wParam, lParam);
    return ::DefWindowProcA(hwnd, message, wParam, lParam);
}
