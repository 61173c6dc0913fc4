// DChartColorsDlg: series swatches then the background in one list, recoloured through the
// choose-colour dialog.
#include <jvchart/ChartColorsDlg.h>

#include "ChartIds.h"
#include "ChartPageIds.h"
#include "base/LibraryModule.h"
#include "SwatchBitmaps.h"

#include <classlib/DataExchange.h>
#include <jv32/Settings.h>
#include <zqcolor/ChooseColorDlg.h>

#include <algorithm>

namespace {

constexpr char kColorsPositionKey[] = "Colors";
// A COLORREF keeps red, green and blue in its low three bytes. The top byte is free, and all its
// bits set marks a background as transparent.
constexpr COLORREF kTransparentBits = 0xFF000000;

bool IsTransparent(COLORREF color)
{
    return (color & kTransparentBits) == kTransparentBits;
}

} // namespace

BEGIN_MESSAGE_MAP(DChartColorsDlg, CDialog)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_COLORS_LIST, OnItemChanged)
    ON_NOTIFY(NM_DBLCLK, IDC_COLORS_LIST, OnListDoubleClick)
    ON_BN_CLICKED(IDC_COLORS_CHANGE, OnChange)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

DChartColorsDlg::DChartColorsDlg(const ChartData& model, CWnd* pParent)
    : CDialog(IDD_CHART_COLORS, pParent)
    , m_model(model)
    , m_btnHelp("Colors")
{
}

DChartColorsDlg::~DChartColorsDlg() = default;

INT_PTR DChartColorsDlg::DoModal()
{
    // Held until the modal loop ends, so the library's resources stay selected while the dialog is
    // created and run.
    const auto resources = jvchart::g_module.UseResources();
    return CDialog::DoModal();
}

// The number of series rows in the list, not counting the background row. With four series a
// high-low chart lists two when it is drawn as lines and one otherwise, while the other chart
// types list all four. A negative count is taken as zero.
int DChartColorsDlg::ListedColorCount(const ChartData& model)
{
    const int series = std::max(model.cols, 0);
    if (model.type != CT_HILO)
        return series;
    if (model.grtp == jvchart::kHiLoLines)
        return std::min(series, 2);
    return std::min(series, 1);
}

void DChartColorsDlg::ApplyTo(ChartData& model) const
{
    model.m_Colors = m_Colors;
    // Transparency lives in the colour's top byte, so the check box decides that byte whatever the
    // chosen colour held. With 0x336699 the model gets 0xFF336699 when checked and 0x00336699 when
    // not. In the transparent case only the colour is written, and the model background's other
    // members stay as they were.
    if (m_bTransparent) {
        model.m_Background.m_crColor = m_Background.m_crColor | kTransparentBits;
    } else {
        model.m_Background = m_Background;
        model.m_Background.m_crColor &= 0xFFFFFF;
    }
}

void DChartColorsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CHART_HELP, m_btnHelp);
    DDX_Control(pDX, IDC_COLORS_LIST, m_List);
    DDX_Check(pDX, IDC_COLORS_TRANSPARENT, m_bTransparent);
}

BOOL DChartColorsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_nListed = ListedColorCount(m_model);
    m_Background = m_model.m_Background;
    // A high-low table may have fewer colours than series: the missing ones get the defaults.
    m_Colors = m_model.m_Colors;
    for (int i = static_cast<int>(m_Colors.size()); i < m_nListed; ++i)
        m_Colors.push_back(m_model.SeriesColor(i));

    // Images are added in list order: image i belongs to series i, and the background's image
    // comes last at index m_nListed. OnChange relies on this when it uses the row number as the
    // image index.
    m_Swatches.Attach(jvchart::MakeSwatchList());
    for (int i = 0; i < m_nListed; ++i)
        ImageList_Add(m_Swatches, jvchart::MakeSwatch(m_Colors[i].m_crColor).Get(), nullptr);
    ImageList_Add(m_Swatches, jvchart::MakeSwatch(m_model.m_Background.m_crColor).Get(), nullptr);

    m_bTransparent = IsTransparent(m_model.m_Background.m_crColor) ? 1 : 0;
    // The check box value has only just been worked out, so it needs a transfer of its own to
    // reach the control.
    UpdateData(FALSE);

    const auto resources = jvchart::g_module.UseResources();
    m_List.SetImageList(&m_Swatches, LVSIL_SMALL);
    for (int i = 0; i < m_nListed; ++i) {
        const CString name
            = i < static_cast<int>(m_model.m_ColLabels.size()) ? m_model.m_ColLabels[i] : CString();
        m_List.InsertItem(i, name, i);
    }
    if (m_model.type == CT_HILO && m_model.grtp == jvchart::kHiLoLines && m_nListed == 2) {
        CString lineColor;
        lineColor.LoadString(IDS_CHART_LINECOLOR);
        m_List.SetItemText(1, 0, lineColor);
    }
    CString background;
    background.LoadString(IDS_CHART_BACKGROUND);
    m_List.InsertItem(m_nListed, background, m_nListed);
    m_List.ModifyStyle(0, LVS_SHOWSELALWAYS);
    // Selecting the first row also raises the item-changed notification, which gives m_nCurrent
    // its first value. With no series listed, that row is the background.
    m_List.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);

    RestoreDialogPosition(kColorsPositionKey, m_hWnd);
    return TRUE;
}

void DChartColorsDlg::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // When the selection moves, the row losing it reports a new state of zero. Skipping that keeps
    // m_nCurrent on the row that gained it, whichever notification comes last.
    if (change->uNewState != 0) {
        m_nCurrent = change->iItem;
        m_nLastState = change->uNewState;
    }
    *pResult = 0;
}

void DChartColorsDlg::OnListDoubleClick(NMHDR*, LRESULT* pResult)
{
    OnChange();
    *pResult = 0;
}

// Returns a reference into the dialog's own copies, so OnChange both reads and assigns through it
// while the model stays untouched until ApplyTo. The row after the last series is the background.
DColorItem& DChartColorsDlg::CurrentCopy()
{
    return m_nCurrent >= m_nListed ? m_Background : m_Colors[static_cast<size_t>(m_nCurrent)];
}

void DChartColorsDlg::OnChange()
{
    if (m_List.GetSelectedCount() == 0 || m_nCurrent < 0 || m_nCurrent > m_nListed)
        return;
    DChooseColorDlg chooser(this);
    chooser.m_Color = CurrentCopy();
    if (chooser.DoModal() != IDOK || !(m_nLastState & (LVIS_SELECTED | LVIS_FOCUSED)))
        return;
    CurrentCopy() = chooser.m_Color;
    ImageList_Replace(m_Swatches, m_nCurrent, jvchart::MakeSwatch(chooser.m_Color.m_crColor).Get(), nullptr);
    // The range is inclusive, so m_nListed covers the background row as well.
    m_List.SendMessage(LVM_REDRAWITEMS, 0, m_nListed);
}

void DChartColorsDlg::OnDestroy()
{
    SaveDialogPosition(kColorsPositionKey, m_hWnd);
    CDialog::OnDestroy();
}
