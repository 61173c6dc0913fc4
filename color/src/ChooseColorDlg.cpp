// DChooseColorDlg: the palette in single selection over the template's hidden frame.
#include <zqcolor/ChooseColorDlg.h>

#include "ColorIds.h"
#include "LibraryModule.h"

#include <classlib/DataExchange.h>
#include <jv32/Settings.h>
#include <classlib/ColorDialog.h>
#include <windows.h>

namespace {

constexpr char kChooseColorPositionKey[] = "Choose Color";

} // namespace

BEGIN_MESSAGE_MAP(DChooseColorDlg, CDialog)
    ON_MESSAGE(WM_CHOOSECOLOR, OnChooseColor)
    ON_MESSAGE(WM_CHOOSECOLORDOUBLE, OnChooseColorDouble)
    ON_BN_CLICKED(IDC_CHOOSE_MORE, OnMorecolor)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

DChooseColorDlg::DChooseColorDlg(CWnd* pParent)
    : CDialog(IDD_CHOOSECOLOR, pParent)
    , m_btnHelp("chooscol")
{
}

DChooseColorDlg::~DChooseColorDlg() = default;

INT_PTR DChooseColorDlg::DoModal()
{
    const auto resources = zqcolor::g_module.UseResources();
    return CDialog::DoModal();
}

void DChooseColorDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_HELP_BUTTON, m_btnHelp);
    DDX_Control(pDX, IDC_CHOOSE_FRAME, m_stcFrame);
}

BOOL DChooseColorDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CRect frame;
    m_stcFrame.GetWindowRect(&frame);
    ScreenToClient(&frame);
    m_Palette.Create(frame, this, 0, &m_Color);
    // The user picks before confirming.
    GetDlgItem(IDOK)->EnableWindow(FALSE);
    RestoreDialogPosition(kChooseColorPositionKey, m_hWnd);
    return TRUE;
}

LRESULT DChooseColorDlg::OnChooseColor(WPARAM, LPARAM lParam)
{
    m_Color = *reinterpret_cast<const DColorItem*>(lParam);
    GetDlgItem(IDOK)->EnableWindow(TRUE);
    return 1;
}

LRESULT DChooseColorDlg::OnChooseColorDouble(WPARAM wParam, LPARAM lParam)
{
    OnChooseColor(wParam, lParam);
    SendMessage(WM_COMMAND, IDOK);
    return 1;
}

void DChooseColorDlg::OnMorecolor()
{
    CColorDialog dialog(0, CC_FULLOPEN, this);
    if (dialog.DoModal() != IDOK)
        return;
    m_Color = DColorItem(dialog.GetColor(), 0);
    EndDialog(IDOK);
}

void DChooseColorDlg::OnDestroy()
{
    SaveDialogPosition(kChooseColorPositionKey, m_hWnd);
    CDialog::OnDestroy();
}
