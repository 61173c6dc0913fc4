// The Feedback page of the query sheet: the eight settings of a SELECT's result page.
#include "QuerySheet.h"

#include "QuerySheetIds.h"

#include <classlib/DataExchange.h>

BEGIN_MESSAGE_MAP(DQueryPropertyPage4, CPropertyPage)
    ON_BN_CLICKED(IDC_FEEDBACK_LIST, OnStyleClicked)
    ON_BN_CLICKED(IDC_FEEDBACK_TABLE, OnStyleClicked)
END_MESSAGE_MAP()

DQueryPropertyPage4::DQueryPropertyPage4()
    : CPropertyPage(IDD_QUERY_FEEDBACK)
{
}

// Fills the members only; the controls show the values at the next data exchange. StoreInto
// likewise writes what the last exchange or style click left in the members.
void DQueryPropertyPage4::LoadFrom(const DQuery& query)
{
    m_bBorder = query.m_bBorder;
    m_nAlign = query.m_nAlign;
    m_nImageMode = query.m_nImageMode;
    m_strHeading = query.m_strHeading;
    m_nResultPortion = query.m_nResultPortion;
    m_bEnumerate = query.m_bEnumerate;
    m_bFieldCaptions = query.m_bFieldCaptions;
    m_nStyle = query.m_nStyle;
}

void DQueryPropertyPage4::StoreInto(DQuery& query) const
{
    query.m_bBorder = m_bBorder;
    query.m_nAlign = m_nAlign;
    query.m_nImageMode = m_nImageMode;
    query.m_strHeading = m_strHeading;
    query.m_nResultPortion = m_nResultPortion;
    query.m_bEnumerate = m_bEnumerate;
    query.m_bFieldCaptions = m_bFieldCaptions;
    query.m_nStyle = m_nStyle;
}

void DQueryPropertyPage4::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FEEDBACK_PORTION_SPIN, m_spin);
    DDX_Text(pDX, IDC_FEEDBACK_PORTION, m_nResultPortion);
    // The check directly follows the exchange of its own control, since a failed one puts the
    // focus back on the control exchanged last.
    DDV_MinMaxInt(pDX, m_nResultPortion, kMinPortion, kMaxPortion);
    DDX_Radio(pDX, IDC_FEEDBACK_LEFT, m_nAlign);
    DDX_Check(pDX, IDC_FEEDBACK_BORDER, m_bBorder);
    DDX_Check(pDX, IDC_FEEDBACK_ENUMERATE, m_bEnumerate);
    DDX_Check(pDX, IDC_FEEDBACK_CAPTIONS, m_bFieldCaptions);
    // The value is the position in the radio group, 0 for the list and 1 for the table, the same
    // numbers OnStyleClicked assigns.
    DDX_Radio(pDX, IDC_FEEDBACK_LIST, m_nStyle);
    DDX_CBIndex(pDX, IDC_FEEDBACK_IMAGE, m_nImageMode);
    DDX_Text(pDX, IDC_FEEDBACK_HEADING, m_strHeading);
    DDV_MaxChars(pDX, m_strHeading, kMaxHeading);
}

// The strings go in before the base call, whose data exchange selects row m_nImageMode: in an
// empty box, 1 would find no row. The same exchange attaches m_spin, so its range is set
// afterwards.
BOOL DQueryPropertyPage4::OnInitDialog()
{
    // The sorted list stores positions: "Embedded" is 0, "Linked" 1.
    for (const char* mode : { "Embedded", "Linked" })
        SendDlgItemMessage(IDC_FEEDBACK_IMAGE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(mode));
    const BOOL result = CPropertyPage::OnInitDialog();
    // The spin offers what the data exchange accepts.
    m_spin.SetRange(kMinPortion, kMaxPortion);
    return result;
}

BOOL DQueryPropertyPage4::OnSetActive()
{
    const BOOL result = CPropertyPage::OnSetActive();
    EnableListOptions();
    return result;
}

void DQueryPropertyPage4::OnStyleClicked()
{
    // The button is read directly rather than through UpdateData, so a click on a style does not
    // validate a half-typed portion.
    m_nStyle = IsDlgButtonChecked(IDC_FEEDBACK_TABLE) ? 1 : 0;
    EnableListOptions();
}

// Needed on activation as well as on a click, because LoadFrom can change m_nStyle without one.
// Disabled boxes still take part in the data exchange.
void DQueryPropertyPage4::EnableListOptions()
{
    // Numbering and captions belong to the list style; the table keeps their values.
    for (int id : { IDC_FEEDBACK_ENUMERATE, IDC_FEEDBACK_CAPTIONS })
        if (CWnd* box = GetDlgItem(id))
            box->EnableWindow(m_nStyle == 0);
}
