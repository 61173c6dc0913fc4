// The Remote CGI Properties dialog: GET always sends the default encoding, so the encoding typed
// for POST is kept aside while GET is chosen and comes back with POST.
#include <jvcgi32/DR_CGIRmtD.h>

#include "FormIds.h"
#include "LibraryModule.h"

#include <classlib/DataExchange.h>
#include <jv32/Settings.h>

namespace {
// Lets the user edit a URL, a method and an encoding, starting from the values the members hold
// when the dialog opens. A click on a method button reads the controls, switches the encoding and
// writes everything back. Those reads change the members before OK, so use them only after IDOK.
constexpr const char* kPositionKey = "jvcgi32\\RemoteCGIPropertiesDialog";
}

BEGIN_MESSAGE_MAP(DR_CGIRmtD, CDialog)
    ON_BN_CLICKED(IDC_REMOTECGI_GET, OnRRmtcgiMetodGet)
    ON_BN_CLICKED(IDC_REMOTECGI_POST, OnRRmtcgiMetodPost)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

DR_CGIRmtD::DR_CGIRmtD(CWnd* pParent)
    : CDialog(IDD_REMOTECGI, pParent)
    , m_btnHelp("RemoteCustomCGI")
    , m_strDefaultEncode("application/x-www-form-urlencoded")
{
}

DR_CGIRmtD::~DR_CGIRmtD() = default;

INT_PTR DR_CGIRmtD::DoModal()
{
    const auto resources = jvcgi32::g_module.UseResources();
    return CDialog::DoModal();
}

void DR_CGIRmtD::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_HELP_BUTTON, m_btnHelp);
    DDX_Control(pDX, IDC_REMOTECGI_POST, m_btnPost);
    DDX_Control(pDX, IDC_REMOTECGI_ENCODE, m_edtEncode);
    DDX_Text(pDX, IDC_REMOTECGI_URL, m_strURL);
    DDX_Text(pDX, IDC_REMOTECGI_ENCODE, m_strEncode);
    DDX_Radio(pDX, IDC_REMOTECGI_POST, m_nMethod);
}

BOOL DR_CGIRmtD::OnInitDialog()
{
    CDialog::OnInitDialog();
    RestoreDialogPosition(kPositionKey, m_hWnd);
    m_strSavedEncode = m_strEncode;
    // Anything but exactly "GET", an empty string included, selects POST.
    m_nMethod = m_strMethod == "GET" ? 1 : 0;
    m_edtEncode.EnableWindow(m_nMethod == 0);
    // The base call filled the controls before m_nMethod was set, so they are filled again.
    UpdateData(FALSE);
    return TRUE;
}

void DR_CGIRmtD::OnRRmtcgiMetodGet()
{
    const int before = m_nMethod;
    UpdateData(TRUE);
    // A second click on GET finds 1 before and after; without this test the default would replace
    // the saved encoding.
    if (m_nMethod != before) {
        m_strSavedEncode = m_strEncode;
        m_strEncode = m_strDefaultEncode;
    }
    m_strMethod = m_nMethod == 1 ? "GET" : "POST";
    m_edtEncode.EnableWindow(FALSE);
    UpdateData(FALSE);
}

void DR_CGIRmtD::OnRRmtcgiMetodPost()
{
    const int before = m_nMethod;
    UpdateData(TRUE);
    // A repeated click on POST keeps the encoding just typed.
    if (m_nMethod != before)
        m_strEncode = m_strSavedEncode;
    m_strMethod = m_nMethod == 1 ? "GET" : "POST";
    UpdateData(FALSE);
    m_edtEncode.EnableWindow(TRUE);
}

void DR_CGIRmtD::OnOK()
{
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void DR_CGIRmtD::OnCancel()
{
    EndDialog(IDCANCEL);
}

void DR_CGIRmtD::OnDestroy()
{
    // Needs the window handle, so it comes before the base handler.
    SaveDialogPosition(kPositionKey, m_hWnd);
    CDialog::OnDestroy();
}
