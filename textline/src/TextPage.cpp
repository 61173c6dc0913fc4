// The Text page: the radios hold indexes that the alignment bits are made from, so that a click
// on one side of a justified line gives the other side its centre.
#include "TextPage.h"

#include "TextPropIds.h"

#include <zqtext32/TextPropDlg.h>

#include <classlib/DataExchange.h>

namespace textline {

namespace {

constexpr int kMaxTextLength = 128;
constexpr int kMaxSpacing = 100;
constexpr int kDefaultSpacing = 5;
// Alignment bits by radio index: left, centre, right; top, centre, bottom.
constexpr UINT kHorizontalBits[] = { TLA_LEFT, TLA_CENTER, TLA_RIGHT };
constexpr UINT kVerticalBits[] = { TLA_TOP, TLA_VCENTER, TLA_BOTTOM };

// Gives -1 when the bit is none of the three, which DDX_Radio shows as no button checked and the
// constructor takes as justified.
int HorizontalIndex(UINT bit)
{
    return bit == TLA_LEFT ? 0 : bit == TLA_RIGHT ? 2 : bit == TLA_CENTER ? 1 : -1;
}

int VerticalIndex(UINT bit)
{
    return bit == TLA_TOP ? 0 : bit == TLA_BOTTOM ? 2 : bit == TLA_VCENTER ? 1 : -1;
}

} // namespace

BEGIN_MESSAGE_MAP(DTextPage, CDialog)
    ON_EN_CHANGE(IDC_TLINE_TEXT, OnChangeText)
    ON_EN_CHANGE(IDC_TLINE_SPACING, OnChangeSpacing)
    ON_BN_CLICKED(IDC_TLINE_HORIZONTAL, OnOrientation)
    ON_BN_CLICKED(IDC_TLINE_VERTICAL, OnOrientation)
    ON_BN_CLICKED(IDC_TLINE_SPACING_DEFAULT, OnSetDefault)
    ON_BN_CLICKED(IDC_TLINE_JUSTIFY, OnJustify)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_TLINE_CENTER, IDC_TLINE_RIGHT, OnHorizontal)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_TLINE_VCENTER, IDC_TLINE_BOTTOM, OnVertical)
END_MESSAGE_MAP()

DTextPage::DTextPage(DTLine* pLine, DTextPropDlg* pDialog)
    : m_pLine(pLine)
    , m_pDialog(pDialog)
    , m_nHorizontal(HorizontalIndex(pLine->GetAlignHor()))
    , m_nVertical(VerticalIndex(pLine->GetAlignVer()))
    , m_nJustify(m_nHorizontal == -1 ? 0 : -1)
{
}

BOOL DTextPage::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_spin, so the range can only be set after
    // it.
    CDialog::OnInitDialog();
    m_spin.SetRange(0, kMaxSpacing);
    if (m_pDialog->IsTextLocked())
        GetDlgItem(IDC_TLINE_TEXT)->EnableWindow(FALSE);
    return TRUE;
}

void DTextPage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    const bool saving = pDX->m_bSaveAndValidate != FALSE;
    const bool wasLoading = m_bLoading;
    // Filling the edit boxes raises their change notifications; the flag keeps those handlers from
    // saving a half-loaded page.
    m_bLoading = !saving;

    DDX_Control(pDX, IDC_TLINE_SPACING_SPIN, m_spin);
    DDX_Radio(pDX, IDC_TLINE_LEFT, m_nHorizontal);
    DDX_Radio(pDX, IDC_TLINE_TOP, m_nVertical);
    DDX_Radio(pDX, IDC_TLINE_JUSTIFY, m_nJustify);
    // Text and spacing reach the line only once they are accepted.
    CString text = m_pLine->m_strText;
    DDX_Text(pDX, IDC_TLINE_TEXT, text);
    // When saving, a failed check here or on the spacing throws out of the exchange, so the line
    // keeps its old text and spacing and no preview is drawn.
    DDV_MaxChars(pDX, text, kMaxTextLength);
    int spacing = m_pLine->m_nSpacing;
    DDX_Text(pDX, IDC_TLINE_SPACING, spacing);
    DDV_MinMaxInt(pDX, spacing, 0, kMaxSpacing);
    m_pLine->m_strText = text;
    m_pLine->m_nSpacing = spacing;
    DDX_Radio(pDX, IDC_TLINE_HORIZONTAL, m_pLine->m_bVertical);

    // An index of -1 leaves that side's bits alone.
    if (m_nJustify == -1) {
        if (m_nHorizontal >= 0 && m_nHorizontal <= 2)
            m_pLine->SetAlignHor(kHorizontalBits[m_nHorizontal]);
        if (m_nVertical >= 0 && m_nVertical <= 2)
            m_pLine->SetAlignVer(kVerticalBits[m_nVertical]);
    } else {
        // Zero alignment makes CreateLayoutMatrix skip KeepLayoutProportions, so the text is
        // stretched.
        m_pLine->SetAlign(0);
    }
    m_bLoading = wasLoading;
    if (saving)
        m_pDialog->Preview();
}

void DTextPage::OnChangeText()
{
    if (!m_bLoading)
        UpdateData(TRUE);
}

void DTextPage::OnChangeSpacing()
{
    // Until DDX_Control has attached the spin control the page is not ready to be saved.
    if (!m_bLoading && m_spin.m_hWnd)
        UpdateData(TRUE);
}

void DTextPage::OnOrientation()
{
    if (!m_bLoading)
        UpdateData(TRUE);
}

void DTextPage::OnSetDefault()
{
    m_pLine->m_nSpacing = kDefaultSpacing;
    ReloadAndSave();
}

void DTextPage::OnJustify()
{
    m_nHorizontal = -1;
    m_nVertical = -1;
    m_nJustify = 0;
    ReloadAndSave();
}

void DTextPage::OnHorizontal(UINT nID)
{
    // Clearing the justify index makes the exchange set alignment bits again. From a justified
    // line, a click on the right button gives indexes 2 and 1: right, centred vertically.
    m_nJustify = -1;
    m_nHorizontal = nID == IDC_TLINE_LEFT ? 0 : nID == IDC_TLINE_CENTER ? 1 : 2;
    if (m_nVertical == -1)
        m_nVertical = 1;
    ReloadAndSave();
}

void DTextPage::OnVertical(UINT nID)
{
    m_nJustify = -1;
    m_nVertical = nID == IDC_TLINE_TOP ? 0 : nID == IDC_TLINE_VCENTER ? 1 : 2;
    if (m_nHorizontal == -1)
        m_nHorizontal = 1;
    ReloadAndSave();
}

// Loads the changed members into the controls, then saves them back to the line and previews. The
// order matters: saving first would read the old radio states over the new indexes. Loading also
// replaces any typed text or spacing that was not accepted with the line's own.
void DTextPage::ReloadAndSave()
{
    UpdateData(FALSE);
    UpdateData(TRUE);
}

} // namespace textline
