// DHelpContainer: the caption strip and the browser control, the control's events, and the
// commands Back, Forward, Contents and Bookmarks.
#include <zqhelp/HelpContainer.h>

#include <zqhelp/HelpBookmarksDlg.h>

#include "HelpIds.h"
#include "HelpPaths.h"
#include "MissingTopicPages.h"
#include "PageTitleFile.h"

#include <jv32/Services.h>

#include <win32/SystemMetrics.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// The events of the browser control that the container answers.
enum : DISPID {
    EventNavigateComplete = 101,
    EventCommandStateChange = 105,
    EventNewWindow = 107,
    EventTitleChange = 113,
};

// The commands CommandStateChange reports.
enum : LONG {
    CommandForward = 1,
    CommandBack = 2,
};

constexpr std::string_view kFileScheme = "file:";

int CaptionStripHeight()
{
    return ::GetSystemMetrics(SM_CYCAPTION) * 3 / 2;
}

} // namespace

BEGIN_MESSAGE_MAP(DHelpContainer, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_COMMAND(ID_HVIEW_BACK, OnHviewBack)
    ON_UPDATE_COMMAND_UI(ID_HVIEW_BACK, OnUpdateHviewBack)
    ON_COMMAND(ID_HVIEW_FORWARD, OnHviewForward)
    ON_UPDATE_COMMAND_UI(ID_HVIEW_FORWARD, OnUpdateHviewForward)
    ON_COMMAND(ID_HIEW_ADDBMMK, OnHiewAddbmmk)
    ON_WM_SETFOCUS()
    ON_COMMAND(ID_HVIEW_CONTENT, OnHviewContent)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(DHelpContainer, CWnd)
    ON_EVENT(DHelpContainer, IDC_HELP_BROWSER, EventTitleChange, OnTitleChange, VTS_BSTR)
    ON_EVENT(DHelpContainer, IDC_HELP_BROWSER, EventNewWindow, OnNewWindow,
        VTS_BSTR VTS_I4 VTS_BSTR VTS_PVARIANT VTS_BSTR VTS_PBOOL)
    ON_EVENT(DHelpContainer, IDC_HELP_BROWSER, EventCommandStateChange, OnCommandStateChange, VTS_I4 VTS_BOOL)
    ON_EVENT(DHelpContainer, IDC_HELP_BROWSER, EventNavigateComplete, OnNavigateComplete, VTS_BSTR)
END_EVENTSINK_MAP()

DHelpContainer::DHelpContainer()
{
    LOGFONTA lf {};
    lf.lfHeight = ::GetSystemMetrics(SM_CYCAPTION);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = static_cast<BYTE>(GetDefaultCharset() & 0xFF);
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfClipPrecision = CLIP_TT_ALWAYS;
    lf.lfQuality = PROOF_QUALITY;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    std::strcpy(lf.lfFaceName, "Arial");
    m_captionFont.CreateFontIndirect(&lf);
}

DHelpContainer::~DHelpContainer() = default;

BOOL DHelpContainer::Create(CWnd* parent, CRect& rect, UINT id)
{
    return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, parent, id);
}

void DHelpContainer::OpenTopic(DHelpTopic& topic)
{
    CString url = topic.GetTopicPath();
    if (!help::PageFileExists(std::string_view(url, url.GetLength()))) {
        if (!m_missingPages)
            m_missingPages = std::make_unique<help::MissingTopicPages>();
        const CString name
            = help::TopicRelativePath(topic.m_type, std::string_view(topic.m_name, topic.m_name.GetLength()));
        const CString standIn = m_missingPages->Write(std::string_view(name, name.GetLength()));
        if (!standIn.IsEmpty())
            url = standIn;
    }
    m_browser.Navigate(url, nullptr, nullptr, nullptr, nullptr);
}

BOOL DHelpContainer::GetSeeAlso(CStringList& list)
{
    list.RemoveAll();
    for (POSITION pos = m_seeAlso.GetHeadPosition(); pos;)
        list.AddTail(m_seeAlso.GetNext(pos));
    return !list.IsEmpty();
}

CString DHelpContainer::GetLocationURL()
{
    return m_browser.GetLocationURL();
}

int DHelpContainer::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect rc;
    GetClientRect(&rc);
    if (!m_browser.Create("", WS_CHILD | WS_VISIBLE, rc, this, IDC_HELP_BROWSER))
        return -1;
    m_caption.Create("", WS_CHILD | WS_VISIBLE, rc, this, IDC_HELP_CAPTION);
    m_caption.ModifyStyleEx(0, WS_EX_DLGMODALFRAME);
    m_caption.SetFont(&m_captionFont, TRUE);
    return 0;
}

void DHelpContainer::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    const int strip = CaptionStripHeight();
    if (m_caption.m_hWnd)
        m_caption.MoveWindow(0, 0, cx, strip, TRUE);
    if (m_browser.m_hWnd)
        m_browser.MoveWindow(0, strip, cx, std::max(cy - strip, 0), TRUE);
}

void DHelpContainer::OnHviewBack()
{
    m_browser.GoBack();
}

void DHelpContainer::OnUpdateHviewBack(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bBackEnabled);
}

void DHelpContainer::OnHviewForward()
{
    m_browser.GoForward();
}

void DHelpContainer::OnUpdateHviewForward(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bForwardEnabled);
}

void DHelpContainer::OnHiewAddbmmk()
{
    DHelpBookmarksDlg dialog(m_title, GetLocationURL(), this);
    if (dialog.DoModal() == IDOK)
        m_browser.Navigate(dialog.m_url, nullptr, nullptr, nullptr, nullptr);
}

void DHelpContainer::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    if (m_browser.m_hWnd)
        m_browser.SetFocus();
}

void DHelpContainer::OnHviewContent()
{
    DHelpTopic contents(TopicContents, "");
    OpenTopic(contents);
}

void DHelpContainer::OnDestroy()
{
    if (m_browser.m_hWnd)
        m_browser.DestroyWindow();
    m_missingPages.reset();
    CWnd::OnDestroy();
}

BOOL DHelpContainer::OnTitleChange(LPCTSTR)
{
    return TRUE; // the caption strip shows the title file's title, not the page's
}

BOOL DHelpContainer::OnNewWindow(
    LPCTSTR URL, LONG Flags, LPCTSTR, VARIANT* PostData, LPCTSTR Headers, BOOL* Processed)
{
    // The page opens here instead. The target frame name stays behind: it names the window
    // the link asked for, and passing it on could ask for a new window again, without end.
    VARIANT flags;
    VariantInit(&flags);
    flags.vt = VT_I4;
    flags.lVal = Flags;
    VARIANT headers;
    VariantInit(&headers);
    headers.vt = VT_BSTR;
    headers.bstrVal = CString(Headers).AllocSysString();
    m_browser.Navigate(URL, &flags, nullptr, PostData, &headers);
    VariantClear(&headers);
    *Processed = TRUE;
    return TRUE;
}

BOOL DHelpContainer::OnCommandStateChange(LONG Command, BOOL Enable)
{
    if (Command == CommandForward)
        m_bForwardEnabled = Enable;
    else if (Command == CommandBack)
        m_bBackEnabled = Enable;
    return TRUE;
}

BOOL DHelpContainer::OnNavigateComplete(LPCTSTR URL)
{
    const std::string_view url(URL);
    m_seeAlso.RemoveAll();
    help::PageTitle page;
    // Only a page shown from a file has a title file beside it.
    if (url.starts_with(kFileScheme)) {
        const CString pagePath = help::PagePathFromUrl(url);
        const CString titlePath = help::PageTitlePath(std::string_view(pagePath, pagePath.GetLength()));
        help::LoadPageTitle(titlePath, page);
    }
    for (const help::SeeAlsoEntry& entry : page.seeAlso)
        m_seeAlso.AddTail(help::SeeAlsoLine(entry));
    m_title = page.title;
    m_caption.SetWindowText(m_title);
    m_browser.SetFocus();
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_NEWURL, reinterpret_cast<WPARAM>(URL), 0);
    return TRUE;
}
