// DHelpViewerBar: the viewer's toolbar from the library's resources, with the See Also push
// button over a wide separator in the last place.
#include <zqhelp/HelpViewerBar.h>

#include "HelpIds.h"
#include "LibraryModule.h"

namespace {

constexpr int kSeeAlsoIndex = 8;
constexpr int kSeeAlsoWidth = 100;

} // namespace

BEGIN_MESSAGE_MAP(DHelpViewerBar, CToolBar)
    ON_COMMAND(ID_HVIEW_SEEALSO, OnClickedSeeAlso)
END_MESSAGE_MAP()

DHelpViewerBar::DHelpViewerBar() = default;

DHelpViewerBar::~DHelpViewerBar() = default;

BOOL DHelpViewerBar::Create(CWnd* parent)
{
    CToolBar::Create(parent, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY, AFX_IDW_TOOLBAR);
    const auto resources = help::g_module.UseResources();
    LoadToolBar(IDR_HELPVIEWER);
    SetButtonInfo(kSeeAlsoIndex, ID_HVIEW_SEEALSO, TBBS_SEPARATOR, kSeeAlsoWidth);
    CRect rc;
    GetItemRect(kSeeAlsoIndex, &rc);
    m_seeAlso.Create(
        help::g_module.String(IDS_HELP_SEEALSO), WS_CHILD | WS_VISIBLE, rc, this, ID_HVIEW_SEEALSO);
    m_seeAlso.EnableWindow(FALSE);
    return TRUE;
}

void DHelpViewerBar::OnClickedSeeAlso()
{
    CWnd* frame = GetParent();
    if (!frame)
        return;
    frame->SetFocus();
    m_seeAlso.SetButtonStyle(m_seeAlso.GetButtonStyle() & ~BS_DEFPUSHBUTTON);
    frame->SendMessage(WM_COMMAND, ID_HVIEW_SEEALSO, 0);
}
