// The Colors page: the edited colour is entry side + 2 * plane of the line's colours; the plane
// tabs are made again each time the page is shown, since the Effect page may have changed the
// planes.
#include "ColorsPage.h"

#include "LibraryModule.h"
#include "PlaneRoles.h"
#include "TextPropIds.h"

#include <zqtext32/TextPropDlg.h>

#include <classlib/DataExchange.h>
#include <pravane/gdi/Guards.h>
#include <pravane/user/Guards.h>
#include <windows.h>

#include <algorithm>

namespace textline {

namespace {

constexpr int kSwatchSize = 16;
constexpr RECT kSwatchFrame = { 2, 3, 14, 15 };

DColorItem NoColor()
{
    return DColorItem(kNoColor, 1);
}

DColorItem Black()
{
    return DColorItem(0, 1);
}

// A swatch of a plane: its outline and fill on the button face, or only what it has.
gdi::GdiObject<HBITMAP> MakeSwatch(COLORREF outline, COLORREF fill)
{
    const user::WindowDC screen(nullptr);
    gdi::GdiObject<HBITMAP> swatch(CreateCompatibleBitmap(screen.Get(), kSwatchSize, kSwatchSize));
    gdi::GdiObject<HDC> memory(CreateCompatibleDC(screen.Get()));
    if (!swatch || !memory)
        return swatch;
    const gdi::ScopedSelect select(memory.Get(), swatch);
    const RECT all = { 0, 0, kSwatchSize, kSwatchSize };
    FillRect(memory.Get(), &all, GetSysColorBrush(COLOR_BTNFACE));
    gdi::GdiObject<HPEN> pen(outline == kNoColor ? nullptr : CreatePen(PS_SOLID, 0, outline));
    gdi::GdiObject<HBRUSH> brush(fill == kNoColor ? nullptr : CreateSolidBrush(fill));
    const gdi::ScopedSelect usePen(
        memory.Get(), pen ? static_cast<HGDIOBJ>(pen.Get()) : GetStockObject(NULL_PEN));
    const gdi::ScopedSelect useBrush(
        memory.Get(), brush ? static_cast<HGDIOBJ>(brush.Get()) : GetStockObject(NULL_BRUSH));
    Rectangle(memory.Get(), kSwatchFrame.left, kSwatchFrame.top, kSwatchFrame.right, kSwatchFrame.bottom);
    return swatch;
}

} // namespace

BEGIN_MESSAGE_MAP(DColorsPage, CDialog)
    ON_WM_SHOWWINDOW()
    ON_BN_CLICKED(IDC_TLINE_TRANSPARENT, OnTransparent)
    ON_NOTIFY(TCN_SELCHANGE, IDC_TLINE_PLANES, OnSelchangePlanes)
    ON_NOTIFY(TCN_SELCHANGE, IDC_TLINE_SIDES, OnSelchangeSides)
    ON_BN_CLICKED(IDC_TLINE_DELETE, OnDeleteSet)
    ON_CBN_SELCHANGE(IDC_TLINE_COLOR_SETS, OnSelchangeSets)
    ON_BN_CLICKED(IDC_TLINE_SAVE_AS, OnSaveSetAs)
    ON_MESSAGE(WM_CHOOSECOLOR, OnChooseColor)
END_MESSAGE_MAP()

DColorsPage::DColorsPage(DTLine* pLine, DTextPropDlg* pDialog)
    : m_pLine(pLine)
    , m_pDialog(pDialog)
{
    m_swatches.Create(kSwatchSize, kSwatchSize, ILC_COLORDDB, DTLine::kColors, 0);
    for (int image = 0; image < DTLine::kColors; ++image) {
        const gdi::GdiObject<HBITMAP> blank = MakeSwatch(kNoColor, kNoColor);
        ImageList_Add(m_swatches.m_hImageList, blank.Get(), nullptr);
    }
}

DColorsPage::~DColorsPage() = default;

void DColorsPage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TLINE_DELETE, m_btnDelete);
    DDX_Control(pDX, IDC_TLINE_COLOR_SETS, m_cmbSets);
    DDX_Control(pDX, IDC_TLINE_TRANSPARENT, m_chkTransparent);
    DDX_Control(pDX, IDC_TLINE_SIDES, m_tabSides);
    DDX_Control(pDX, IDC_TLINE_PALETTE_FRAME, m_stcPaletteFrame);
    DDX_Control(pDX, IDC_TLINE_PLANES, m_tabPlanes);
}

BOOL DColorsPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    CRect frame;
    m_stcPaletteFrame.GetWindowRect(&frame);
    ScreenToClient(&frame);
    m_palette.Create(frame, this, 0, nullptr);
    // Made after the tabs, the palette would lie under them.
    ::SetWindowPos(m_palette.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    m_tabSides.InsertItem(
        static_cast<int>(PlaneSide::Outline), textline::g_module.String(IDS_TLINE_SIDE_OUTLINE));
    m_tabSides.InsertItem(static_cast<int>(PlaneSide::Fill), textline::g_module.String(IDS_TLINE_SIDE_FILL));
    m_tabSides.SetCurSel(0);
    m_tabPlanes.SendMessage(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_swatches.m_hImageList));
    LoadSets();
    SelectMatchingSet();
    return TRUE;
}

void DColorsPage::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    if (!bShow)
        return;
    FillPlaneTabs();
    SelectMatchingSet();
    Refresh(Sender::None);
    RedrawSwatches();
}

void DColorsPage::FillPlaneTabs()
{
    const int selected = std::max(SelectedPlane(), 0);
    m_tabPlanes.DeleteAllItems();
    const std::vector<UINT> captions = PlaneCaptions(m_pLine->GetBaseEffect(), m_pLine->GetModeEffect());
    for (size_t plane = 0; plane < captions.size(); ++plane) {
        const CString caption = textline::g_module.String(captions[plane]);
        TCITEMA item {};
        item.mask = TCIF_TEXT | TCIF_IMAGE;
        item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(caption));
        item.iImage = static_cast<int>(plane);
        m_tabPlanes.SendMessage(TCM_INSERTITEMA, plane, reinterpret_cast<LPARAM>(&item));
    }
    m_tabPlanes.SetCurSel(selected < static_cast<int>(captions.size()) ? selected : 0);
}

int DColorsPage::SelectedPlane() const
{
    return m_tabPlanes.GetCurSel();
}

int DColorsPage::SelectedSide() const
{
    return m_tabSides.GetCurSel() == static_cast<int>(PlaneSide::Fill) ? 1 : 0;
}

DColorItem& DColorsPage::EditedColor()
{
    const int plane = std::clamp(SelectedPlane(), 0, DTLine::kPlanes - 1);
    return m_pLine->m_aColors[static_cast<size_t>(SelectedSide() + 2 * plane)];
}

void DColorsPage::Refresh(Sender sender)
{
    const std::optional<PlaneSide> only
        = OnlySideOf(m_pLine->GetBaseEffect(), m_pLine->GetModeEffect(), SelectedPlane());
    if (only && SelectedSide() != static_cast<int>(*only)) {
        m_tabSides.SetCurSel(static_cast<int>(*only));
        if (sender == Sender::SidesTab)
            MessageBeep(MB_ICONINFORMATION);
    }
    const DColorItem& color = EditedColor();
    const bool transparent = color.m_crColor == kNoColor;
    m_chkTransparent.SetCheck(transparent ? BST_CHECKED : BST_UNCHECKED);
    const DColorItem shown = transparent ? Black() : color;
    m_palette.SetColorItem(&shown);
    RedrawSwatch(SelectedPlane());
    m_palette.EnableWindow(!transparent);
    m_pDialog->Preview();
}

void DColorsPage::RedrawSwatch(int plane)
{
    if (plane < 0 || plane >= DTLine::kPlanes)
        return;
    const gdi::GdiObject<HBITMAP> swatch = MakeSwatch(
        m_pLine->GetPlaneColorItem(plane, 0).m_crColor, m_pLine->GetPlaneColorItem(plane, 1).m_crColor);
    ImageList_Replace(m_swatches.m_hImageList, plane, swatch.Get(), nullptr);
    m_tabPlanes.Invalidate();
}

void DColorsPage::RedrawSwatches()
{
    for (int plane = 0; plane <= m_pLine->GetEffectPlaneCount(); ++plane)
        RedrawSwatch(plane);
}

void DColorsPage::OnSelchangePlanes(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    Refresh(Sender::None);
    *pResult = 0;
}

void DColorsPage::OnSelchangeSides(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    Refresh(Sender::SidesTab);
    *pResult = 0;
}

LRESULT DColorsPage::OnChooseColor(WPARAM /*wParam*/, LPARAM lParam)
{
    EditedColor() = *reinterpret_cast<const DColorItem*>(lParam);
    RedrawSwatch(SelectedPlane());
    m_pDialog->Preview();
    SelectMatchingSet();
    return 0;
}

void DColorsPage::OnTransparent()
{
    const bool transparent = m_chkTransparent.GetCheck() == BST_CHECKED;
    EditedColor() = transparent ? NoColor() : Black();
    RedrawSwatch(SelectedPlane());
    m_palette.EnableWindow(!transparent);
    m_pDialog->Preview();
    SelectMatchingSet();
}

void DColorsPage::LoadSets()
{
    for (zqtext32::ColorSetEntry& set : zqtext32::ReadColorSets().entries)
        AddSet(std::make_unique<zqtext32::ColorSetEntry>(std::move(set)));
}

int DColorsPage::AddSet(std::unique_ptr<zqtext32::ColorSetEntry> set)
{
    const int entry = m_cmbSets.AddString(set->name.c_str());
    if (entry < 0)
        return entry;
    m_cmbSets.SetItemData(entry, reinterpret_cast<DWORD_PTR>(set.get()));
    m_sets.push_back(std::move(set));
    return entry;
}

std::vector<std::string> DColorsPage::SetNames() const
{
    std::vector<std::string> names;
    for (const auto& set : m_sets)
        names.push_back(set->name);
    return names;
}

void DColorsPage::SelectMatchingSet()
{
    int match = -1;
    const int planes = m_pLine->GetEffectPlaneCount();
    for (int entry = 0; entry < m_cmbSets.GetCount() && match < 0; ++entry) {
        const auto* set = reinterpret_cast<const zqtext32::ColorSetEntry*>(m_cmbSets.GetItemData(entry));
        if (std::equal(set->colors.begin(), set->colors.begin() + 2 * planes + 2, m_pLine->m_aColors.begin()))
            match = entry;
    }
    m_cmbSets.SetCurSel(match);
    m_btnDelete.EnableWindow(match >= 0);
}

void DColorsPage::OnSelchangeSets()
{
    const int entry = m_cmbSets.GetCurSel();
    m_btnDelete.EnableWindow(entry >= 0);
    if (entry < 0)
        return;
    const auto* set = reinterpret_cast<const zqtext32::ColorSetEntry*>(m_cmbSets.GetItemData(entry));
    zqtext32::ApplyColorSet(*m_pLine, set->colors);
    RedrawSwatches();
    Refresh(Sender::None);
}

void DColorsPage::OnSaveSetAs()
{
    const std::optional<std::string> name
        = zqtext32::SaveColorSetAs(this, SetNames(), zqtext32::LineColors(*m_pLine));
    if (!name)
        return;
    int entry = m_cmbSets.FindStringExact(-1, name->c_str());
    if (entry < 0) {
        auto set = std::make_unique<zqtext32::ColorSetEntry>();
        set->name = *name;
        entry = AddSet(std::move(set));
    }
    if (entry < 0)
        return;
    auto* set = reinterpret_cast<zqtext32::ColorSetEntry*>(m_cmbSets.GetItemData(entry));
    set->colors = zqtext32::LineColors(*m_pLine);
    m_cmbSets.SetCurSel(entry);
    m_btnDelete.EnableWindow(TRUE);
}

void DColorsPage::OnDeleteSet()
{
    const int entry = m_cmbSets.GetCurSel();
    if (entry < 0)
        return;
    const auto* set = reinterpret_cast<const zqtext32::ColorSetEntry*>(m_cmbSets.GetItemData(entry));
    if (!zqtext32::DeleteEntryAsked(this, zqtext32::TextLibrary::ColorSets, set->name))
        return;
    m_cmbSets.DeleteString(entry);
    std::erase_if(m_sets, [set](const auto& owned) { return owned.get() == set; });
    OnSelchangeSets();
    SelectMatchingSet();
}

} // namespace textline
