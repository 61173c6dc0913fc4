// DHelpViewerModal: the help viewer frame. It lays out its toolbar and container, handles
// Search and See Also, and leaves its own closing to its owner.
#include <zqhelp/HelpViewerModal.h>

#include <zqhelp/SearchDlg.h>

#include "HelpIds.h"
#include "LibraryModule.h"
#include "PageTitleFile.h"

#include <jv32/Services.h>

#include <classlib/WinApp.h>

#include <win32/Resources.h>

#include <string_view>

namespace {

constexpr int kProgramNameSize = 250;

std::string_view View(const CString& text)
{
    return std::string_view(text, text.GetLength());
}

} // namespace

IMPLEMENT_DYNCREATE(DHelpViewerModal, CFrameWnd)

BEGIN_MESSAGE_MAP(DHelpViewerModal, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_SETFOCUS()
    ON_WM_ERASEBKGND()
    ON_COMMAND(ID_HIEW_SEARCH, OnHiewSearch)
    ON_MESSAGE(WM_NEWURL, OnNewURL)
    ON_COMMAND(ID_HVIEW_SEEALSO, OnSeeAlso)
    ON_UPDATE_COMMAND_UI(ID_HVIEW_SEEALSO, OnUpdateSeeAlso)
    ON_COMMAND_RANGE(ID_SEEALSO_FIRST, ID_SEEALSO_LAST, OnSeeAlsoTopic)
END_MESSAGE_MAP()

DHelpViewerModal::DHelpViewerModal() = default;

DHelpViewerModal::~DHelpViewerModal() = default;

BOOL DHelpViewerModal::Create(DHelpTopic& topic, CWnd* owner)
{
    {
        const auto resources = help::g_module.UseResources();
        m_pOwner = owner;
        char programName[kProgramNameSize] = {};
        GetProgramName(programName, kProgramNameSize);
        CWinThread* thread = AfxGetThread();
        CWnd* parent = thread ? thread->GetMainWnd() : nullptr;
        if (!CFrameWnd::Create(nullptr, programName, WS_VISIBLE | WS_OVERLAPPEDWINDOW, rectDefault, parent)) {
            AfxMessageBox(IDS_HELP_NO_BROWSER, MB_ICONEXCLAMATION);
            return FALSE;
        }
        const HICON icon = ::LoadIconA(help::g_module.Instance(), MAKEINTRESOURCE(IDI_HELPVIEWER));
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    }
    m_container.OpenTopic(topic);
    return TRUE;
}

BOOL DHelpViewerModal::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (m_container.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void DHelpViewerModal::PostNcDestroy()
{
    // The owner deletes the object after destroying the window.
}

int DHelpViewerModal::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect rc;
    GetClientRect(&rc);
    if (!m_container.Create(this, rc, IDC_HELP_BROWSER))
        return -1;
    m_bar.Create(this);
    return 0;
}

void DHelpViewerModal::OnSize(UINT nType, int cx, int cy)
{
    CFrameWnd::OnSize(nType, cx, cy);
    PlaceContainer(nType);
}

void DHelpViewerModal::PlaceContainer(UINT nType)
{
    CRect client;
    GetClientRect(&client);
    CRect free;
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &free, &client, TRUE);
    if (m_container.m_hWnd)
        m_container.MoveWindow(&free);
    // A maximised frame has no border of its own above the bar.
    if (m_bar.m_hWnd) {
        const DWORD style = m_bar.GetBarStyle();
        m_bar.SetBarStyle(nType == SIZE_MAXIMIZED ? style | CBRS_BORDER_TOP : style & ~CBRS_BORDER_TOP);
    }
}

void DHelpViewerModal::OnClose()
{
    // The owner destroys the frame and deletes it when it handles the message.
    if (m_pOwner && ::IsWindow(m_pOwner->GetSafeHwnd()))
        m_pOwner->PostMessage(WM_CLOSEHELP, 0, 0);
}

void DHelpViewerModal::OnSetFocus(CWnd* pOldWnd)
{
    CFrameWnd::OnSetFocus(pOldWnd);
    if (m_container.m_hWnd)
        m_container.SetFocus();
}

BOOL DHelpViewerModal::OnEraseBkgnd(CDC*)
{
    return TRUE; // the container and the bar cover the whole client area
}

void DHelpViewerModal::OnHiewSearch()
{
    DSearchDlg(this, &m_container).DoModal();
}

LRESULT DHelpViewerModal::OnNewURL(WPARAM, LPARAM)
{
    CStringList seeAlso;
    CButton& button = m_bar.GetSeeAlsoButton();
    if (button.m_hWnd)
        button.EnableWindow(m_container.GetSeeAlso(seeAlso));
    return 1;
}

void DHelpViewerModal::OnUpdateSeeAlso(CCmdUI* pCmdUI)
{
    // Without this the idle update would enable the button for the frame's handler alone.
    CStringList seeAlso;
    pCmdUI->Enable(m_container.GetSeeAlso(seeAlso));
}

void DHelpViewerModal::OnSeeAlso()
{
    if (!m_container.GetSeeAlso(m_seeAlso))
        return;
    CRect button;
    m_bar.GetSeeAlsoButton().GetWindowRect(&button);
    if (m_seeAlsoMenu.m_hMenu)
        m_seeAlsoMenu.DestroyMenu();
    m_seeAlsoMenu.CreatePopupMenu();
    // Entries past the last id would get ids that no handler serves, and far enough along
    // ids of other commands: the menu ends there.
    UINT id = ID_SEEALSO_FIRST;
    for (POSITION pos = m_seeAlso.GetHeadPosition(); pos && id <= ID_SEEALSO_LAST; ++id) {
        const help::SeeAlsoEntry entry = help::SplitSeeAlsoLine(View(m_seeAlso.GetNext(pos)));
        m_seeAlsoMenu.AppendMenu(MF_STRING, id, entry.caption);
    }
    m_seeAlsoMenu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, button.left, button.bottom, this);
}

void DHelpViewerModal::OnSeeAlsoTopic(UINT id)
{
    const POSITION pos = m_seeAlso.FindIndex(static_cast<INT_PTR>(id - ID_SEEALSO_FIRST));
    if (!pos)
        return;
    const help::SeeAlsoEntry entry = help::SplitSeeAlsoLine(View(m_seeAlso.GetAt(pos)));
    DHelpTopic topic(TopicRelative, entry.topic);
    m_container.OpenTopic(topic);
}
