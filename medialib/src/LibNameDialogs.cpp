// The library name and item name dialogs.
#include <zqlib/LibNameDialogs.h>

#include "ItemListIds.h"
#include "LibraryModule.h"

#include <classlib/DataExchange.h>

namespace {

// The edit takes no more; a longer text set by other means is refused on OK.
constexpr int kLibraryNameLimit = 30;

} // namespace

DLibNameDlg::DLibNameDlg(CWnd* parent)
    : CDialog(IDD_LIBRARY_NAME, parent)
{
}

INT_PTR DLibNameDlg::DoModal()
{
    const auto resources = zqlib::g_module.UseResources();
    return CDialog::DoModal();
}

void DLibNameDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LIBRARY_NAME, m_strName);
    DDV_MaxChars(pDX, m_strName, kLibraryNameLimit);
}

DLibItemNameDlg::DLibItemNameDlg(CWnd* parent)
    : CDialog(IDD_ITEM_NAME, parent)
{
}

INT_PTR DLibItemNameDlg::DoModal()
{
    const auto resources = zqlib::g_module.UseResources();
    return CDialog::DoModal();
}

void DLibItemNameDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ITEM_NAME, m_strName);
}
