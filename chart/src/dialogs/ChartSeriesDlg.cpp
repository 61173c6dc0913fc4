// DChartSeriesDlg: a list of series swatches beside radio groups that show and set the current
// series' copy.
#include <jvchart/ChartSeriesDlg.h>

#include "ChartPageIds.h"
#include "base/LibraryModule.h"
#include "SwatchBitmaps.h"

#include <classlib/DataExchange.h>
#include <jv32/Settings.h>

#include <algorithm>

namespace {

// Edits the drawing options of each data series on copies, which reach a model only when ApplyTo
// writes them there. OnInitDialog fills the list and m_Copies in column order, so one index names
// a list row, its copy and its series. m_nCurrent holds that index for the selected row:
// ShowCurrent carries the copy into the controls, and OnOption, OnFat and OnTall carry a click
// back into it. ApplyTo has nothing to write until OnInitDialog has run.
constexpr char kSeriesPositionKey[] = "DataSeries";
constexpr int kCurveLine = 0;
constexpr int kCurveSmooth = 2;
constexpr int kSignCount = IDC_SERIES_SIGN_LAST - IDC_SERIES_SIGN_FIRST + 1;
constexpr int kWidthCount = IDC_SERIES_WIDTH_LAST - IDC_SERIES_WIDTH_FIRST + 1;

} // namespace

BEGIN_MESSAGE_MAP(DChartSeriesDlg, CDialog)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_SERIES_LIST, OnItemChanged)
    ON_COMMAND_RANGE(IDC_SERIES_LINE, IDC_SERIES_WIDTH_LAST, OnOption)
    ON_BN_CLICKED(IDC_SERIES_FAT, OnFat)
    ON_BN_CLICKED(IDC_SERIES_TALL, OnTall)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

DChartSeriesDlg::DChartSeriesDlg(const ChartData& model, CWnd* pParent)
    : CDialog(IDD_CHART_SERIES, pParent)
    , m_model(model)
    , m_btnHelp("DataSeries")
{
}

DChartSeriesDlg::~DChartSeriesDlg() = default;

INT_PTR DChartSeriesDlg::DoModal()
{
    // A named local lives until the modal loop has ended; an unnamed temporary would be gone
    // before the dialog template is loaded.
    const auto resources = jvchart::g_module.UseResources();
    return CDialog::DoModal();
}

void DChartSeriesDlg::ApplyTo(ChartData& model) const
{
    // The model may hold fewer or more series than were edited: with 5 copies and 3 series, only
    // the first 3 are written.
    const size_t count = std::min(model.m_Series.size(), m_Copies.size());
    for (size_t i = 0; i < count; ++i) {
        DATASERIES& series = model.m_Series[i];
        const DATASERIES& copy = m_Copies[i];
        // Only the fields that have controls here are written, so the others, such as nFitResult,
        // stay as the model has them.
        series.nCurve = copy.nCurve;
        series.nSign = copy.nSign;
        series.nLineWidth = copy.nLineWidth;
        series.nFitAxis = copy.nFitAxis;
        series.bTall = copy.bTall;
        series.bFat = copy.bFat;
    }
}

void DChartSeriesDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SERIES_TALL, m_chkTall);
    DDX_Control(pDX, IDC_SERIES_FAT, m_chkFat);
    DDX_Control(pDX, IDC_CHART_HELP, m_btnHelp);
    DDX_Control(pDX, IDC_SERIES_LIST, m_List);
}

BOOL DChartSeriesDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_List and the check boxes to their
    // windows; they cannot be used before it.
    CDialog::OnInitDialog();
    m_nCurrent = 0;
    const int count = std::max(m_model.cols, 0);
    m_Swatches.Attach(jvchart::MakeSwatchList());
    // Swatches go in by series order because InsertItem below uses i as the image index too.
    // ImageList_Add copies the bitmap, so the temporary may die with the statement.
    for (int i = 0; i < count; ++i)
        ImageList_Add(m_Swatches, jvchart::MakeSwatch(m_model.SeriesColor(i).m_crColor).Get(), nullptr);
    // Keeps the selected row marked while the focus is on the radios.
    m_List.ModifyStyle(0, LVS_SHOWSELALWAYS);
    m_List.SetImageList(&m_Swatches, LVSIL_SMALL);
    m_Copies.clear();
    for (int i = 0; i < count; ++i) {
        // Labels and records may be fewer than cols; the gaps get an empty name and a new record,
        // so that m_Copies matches the list row for row.
        const CString name
            = i < static_cast<int>(m_model.m_ColLabels.size()) ? m_model.m_ColLabels[i] : CString();
        m_List.InsertItem(i, name, i);
        m_Copies.push_back(
            i < static_cast<int>(m_model.m_Series.size()) ? m_model.m_Series[i] : jvchart::NewSeriesRecord());
    }
    m_List.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_nCurrent = 0;
    ShowCurrent();
    RestoreDialogPosition(kSeriesPositionKey, m_hWnd);
    return TRUE;
}

void DChartSeriesDlg::ShowCurrent()
{
    // With no series m_Copies is empty while m_nCurrent is 0, so the index must be tested before
    // use.
    if (m_nCurrent < 0 || m_nCurrent >= static_cast<int>(m_Copies.size()))
        return;
    const DATASERIES& copy = m_Copies[static_cast<size_t>(m_nCurrent)];
    // A least-squares model is neither Line nor Curve.
    CheckDlgButton(IDC_SERIES_LINE, copy.nCurve == kCurveLine);
    CheckDlgButton(IDC_SERIES_CURVE, copy.nCurve == kCurveSmooth);
    CheckDlgButton(IDC_SERIES_FIT_Y1, copy.nFitAxis == 1);
    CheckDlgButton(IDC_SERIES_FIT_Y2, copy.nFitAxis == 2);
    // A radio's offset in its group is the value itself, as OnOption stores it; a value outside
    // the group leaves all its radios clear.
    for (int sign = 0; sign < kSignCount; ++sign)
        CheckDlgButton(IDC_SERIES_SIGN_FIRST + sign, copy.nSign == sign);
    for (int width = 0; width < kWidthCount; ++width)
        CheckDlgButton(IDC_SERIES_WIDTH_FIRST + width, copy.nLineWidth == width);
    m_chkFat.SetCheck(copy.bFat ? BST_CHECKED : BST_UNCHECKED);
    m_chkTall.SetCheck(copy.bTall ? BST_CHECKED : BST_UNCHECKED);
}

void DChartSeriesDlg::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // A row that loses its state reports 0 and is skipped, so m_nCurrent still names the last row
    // when the selection is cleared.
    if (change->uNewState != 0) {
        m_nCurrent = change->iItem;
        ShowCurrent();
    }
    *pResult = 0;
}

void DChartSeriesDlg::OnOption(UINT nID)
{
    if (m_nCurrent < 0 || m_nCurrent >= static_cast<int>(m_Copies.size()))
        return;
    DATASERIES& copy = m_Copies[static_cast<size_t>(m_nCurrent)];
    const int id = static_cast<int>(nID);
    // The id gives the value: IDC_SERIES_SIGN_FIRST + 2 stores nSign 2. An id in the message range
    // that no branch claims changes nothing.
    if (id == IDC_SERIES_LINE)
        copy.nCurve = kCurveLine;
    else if (id == IDC_SERIES_CURVE)
        copy.nCurve = kCurveSmooth;
    else if (id >= IDC_SERIES_SIGN_FIRST && id <= IDC_SERIES_SIGN_LAST)
        copy.nSign = id - IDC_SERIES_SIGN_FIRST;
    else if (id == IDC_SERIES_FIT_Y1 || id == IDC_SERIES_FIT_Y2)
        copy.nFitAxis = id - IDC_SERIES_FIT_Y1 + 1;
    else if (id >= IDC_SERIES_WIDTH_FIRST && id <= IDC_SERIES_WIDTH_LAST)
        copy.nLineWidth = id - IDC_SERIES_WIDTH_FIRST;
}

void DChartSeriesDlg::OnFat()
{
    if (m_nCurrent >= 0 && m_nCurrent < static_cast<int>(m_Copies.size()))
        m_Copies[static_cast<size_t>(m_nCurrent)].bFat = m_chkFat.GetCheck() == BST_CHECKED;
}

void DChartSeriesDlg::OnTall()
{
    if (m_nCurrent >= 0 && m_nCurrent < static_cast<int>(m_Copies.size()))
        m_Copies[static_cast<size_t>(m_nCurrent)].bTall = m_chkTall.GetCheck() == BST_CHECKED;
}

void DChartSeriesDlg::OnDestroy()
{
    // Saved on destruction, so that the position is kept however the dialog closes, and while
    // m_hWnd is still valid.
    SaveDialogPosition(kSeriesPositionKey, m_hWnd);
    CDialog::OnDestroy();
}
