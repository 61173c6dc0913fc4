// DChartPiePage: the tree of pies and sectors, the choice in it, the format, style, colour and
// apply commands, and the previews. The repeat buttons and the tilt and thickness controls are
// in ChartPieControls.cpp.
#include <jvchart/ChartPiePage.h>

#include <jvchart/Chart.h>
#include <jvchart/ChartPageHost.h>

#include "ChartPageIds.h"
#include "base/LibraryModule.h"
#include "PiePageRules.h"
#include "SwatchBitmaps.h"

#include <classlib/DataExchange.h>
#include <classlib/Dc.h>
#include <pravane/gdi/Rects.h>
#include <zqcolor/ChooseColorDlg.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

// The style radios from IDC_PIE_PLANE to IDC_PIE_BLOCK_DOWN must keep consecutive ids: the command
// range covers them, and OnStyle and ShowPieControls count the mode from the first one.
BEGIN_MESSAGE_MAP(DChartPiePage, CDialog)
    ON_WM_SHOWWINDOW()
    ON_WM_DRAWITEM()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_NOTIFY(TVN_SELCHANGED, IDC_PIE_TREE, OnTreeSelChanged)
    ON_NOTIFY(NM_DBLCLK, IDC_PIE_TREE, OnTreeDoubleClick)
    ON_MESSAGE(DChartPiePage::kRepeatMessage, OnRepeat)
    ON_BN_CLICKED(IDC_PIE_APPLY, OnApply)
    ON_BN_CLICKED(IDC_PIE_VALUE, OnFormat)
    ON_BN_CLICKED(IDC_PIE_PERCENT, OnFormat)
    ON_COMMAND_RANGE(IDC_PIE_PLANE, IDC_PIE_BLOCK_DOWN, OnStyle)
    ON_BN_CLICKED(IDC_PIE_FLAT, OnFlat)
    ON_BN_CLICKED(IDC_PIE_COLOR, OnChangeColor)
END_MESSAGE_MAP()

DChartPiePage::DChartPiePage(DChartPageHost* pHost)
    : CDialog(IDD_CHART_PIE_PAGE, nullptr)
    , m_pHost(pHost)
{
}

DChartPiePage::~DChartPiePage() = default;

BOOL DChartPiePage::Create(CWnd* pParentWnd)
{
    // Held until the function returns, so that the dialog template is looked up with the library's
    // resources in use.
    const auto resources = jvchart::g_module.UseResources();
    return CDialog::Create(IDD_CHART_PIE_PAGE, pParentWnd);
}

// Returns null unless the preview is a pie chart. Callers ask again each time instead of keeping
// the pointer, since a host refresh can replace or drop the engine.
PieChart* DChartPiePage::Engine() const
{
    DChart& preview = m_pHost->PreviewChart();
    return preview.m_Type == CT_PIE ? preview.m_pPie.get() : nullptr;
}

// The choice is kept as a place counted from 1, with 0 for none, and turned into a pointer on
// demand. Rebuilding the engine's list makes old pointers useless, while a place can be looked up
// again.
PIESTRUCT* DChartPiePage::CurrentPie() const
{
    const PieChart* engine = Engine();
    return engine && m_nPie > 0 ? jvchart::PieAt(*engine, m_nPie) : nullptr;
}

// Null when no pie is chosen, when the pie itself is chosen (m_nSector is 0), or when the pie no
// longer has a sector at that place.
SECTORSTRUCT* DChartPiePage::CurrentSector() const
{
    const PIESTRUCT* pie = CurrentPie();
    return pie && m_nSector > 0 ? jvchart::SectorAt(*pie, m_nSector) : nullptr;
}

bool DChartPiePage::IsLinked() const
{
    const PieChart* engine = Engine();
    return engine && engine->m_Data.bLinked;
}

bool DChartPiePage::IsComplex() const
{
    const PieChart* engine = Engine();
    return engine && engine->m_Data.bComplex;
}

void DChartPiePage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PIE_THICKNESS, m_Slider);
    DDX_Control(pDX, IDC_PIE_TILT_H, m_TiltH);
    DDX_Control(pDX, IDC_PIE_TILT_V, m_TiltV);
    DDX_Control(pDX, IDC_PIE_PERCENT, m_chkPercent);
    DDX_Control(pDX, IDC_PIE_VALUE, m_chkValue);
    DDX_Control(pDX, IDC_PIE_PREVIEW, m_stcPreview);
    DDX_Control(pDX, IDC_PIE_TREE, m_Tree);
}

BOOL DChartPiePage::OnInitDialog()
{
    // The base class runs DoDataExchange, which attaches the control members; they have no window
    // before this call.
    CDialog::OnInitDialog();
    // The order must match kRepeatButtons in ChartPieControls.cpp: DrawRepeatButton uses a
    // button's index there to pick its bitmap here.
    constexpr UINT kBitmaps[] = { IDB_PIE_ROTATE_LEFT, IDB_PIE_ROTATE_RIGHT, IDB_PIE_SMALLER, IDB_PIE_LARGER,
        IDB_PIE_CUT_MORE, IDB_PIE_CUT_LESS };
    for (size_t i = 0; i < std::size(kBitmaps); ++i)
        m_ButtonBitmaps[i].Reset(LoadBitmapA(jvchart::g_module.Instance(), MAKEINTRESOURCEA(kBitmaps[i])));

    // The list, the tree, its image list and the preview are made when the page is shown
    // (BuildTree), not here too: with a large pie each costs as much as the page's own setup.
    m_nPie = m_nSector = 0;
    m_pHost->Refresh();
    return TRUE;
}

// Starts a new image list for the tree. The tree lets go of the old list before it is deleted, and
// the colour map is cleared with it, because its values are indexes into that list.
void DChartPiePage::MakeImageList()
{
    m_Tree.SetImageList(nullptr, TVSIL_NORMAL);
    m_TreeImages.DeleteImageList();
    m_SwatchImages.clear();
    m_TreeImages.Attach(jvchart::MakeSwatchList());
    const gdi::GdiObject<HBITMAP> pies(
        LoadBitmapA(jvchart::g_module.Instance(), MAKEINTRESOURCEA(IDB_PIE_TREE)));
    // ImageList_Add copies the picture, so the loaded bitmap can be released at the end of the
    // function.
    ImageList_Add(m_TreeImages, pies.Get(), nullptr);
}

// Returns the image index for a colour, adding the swatch on first use. The top byte is masked
// off, so 0x01FF80FF and 0x00FF80FF share one entry. If the image cannot be added, the -1 from
// ImageList_Add is kept for that colour.
int DChartPiePage::SwatchImage(COLORREF color)
{
    // Sectors of one colour share one swatch: a large pie has thousands of sectors and a few
    // colours.
    const auto [place, added] = m_SwatchImages.try_emplace(color & 0xFFFFFF, -1);
    if (added)
        place->second = ImageList_Add(m_TreeImages, jvchart::MakeFramedSwatch(color).Get(), nullptr);
    return place->second;
}

// Fills the tree from the engine and resets the choice to the first pie. The engine is rebuilt
// first, since the count, the entries and the item references are all read from its list.
void DChartPiePage::BuildTree()
{
    PieChart* engine = Engine();
    if (!engine) {
        m_nPie = m_nSector = 0;
        return;
    }
    engine->Rebuild();
    m_nPie = jvchart::PieCount(*engine) > 0 ? 1 : 0;
    m_nSector = m_nPie ? 1 : 0;
    // Deleting items can raise selection notices; while the flag is false OnTreeSelChanged ignores
    // them and so decodes no item that is going away.
    m_bTreeReady = false;
    m_Tree.DeleteAllItems();
    m_bTreeReady = true;
    m_bSectorChosen = false;
    if (!m_nPie)
        return;
    MakeImageList();
    const std::vector<jvchart::PieTreeEntry> entries = jvchart::PieTreeEntries(*engine);
    std::vector<int> images;
    images.reserve(entries.size());
    // The swatches are added before the tree gets the list, so that the images exist when the
    // items are inserted. Pies use image 0.
    for (const jvchart::PieTreeEntry& entry : entries)
        images.push_back(entry.ref.sector == 0 ? 0 : SwatchImage(entry.color));
    m_Tree.SetImageList(&m_TreeImages, TVSIL_NORMAL);
    std::vector<HTREEITEM> items;
    for (size_t i = 0; i < entries.size(); ++i) {
        const jvchart::PieTreeEntry& entry = entries[i];
        // entry.parent is an index into the entries, and a negative one means a top item. A parent
        // has to come before its children, as items holds only what has been inserted so far.
        const HTREEITEM parent = entry.parent < 0 ? TVI_ROOT : items[static_cast<size_t>(entry.parent)];
        const HTREEITEM item = m_Tree.InsertItem(entry.text.c_str(), images[i], images[i], parent);
        m_Tree.SetItemData(item, jvchart::EncodePieItem(entry.ref));
        items.push_back(item);
    }
    for (HTREEITEM top = m_Tree.GetRootItem(); top; top = m_Tree.GetNextSiblingItem(top))
        m_Tree.Expand(top, TVE_EXPAND);
    if (PIESTRUCT* pie = CurrentPie())
        engine->PDeleteHL(*pie);
    ShowPieControls();
    // Selecting the root calls OnTreeSelChanged, which would draw the preview itself. The flag
    // holds that back, so the preview is drawn once, below.
    m_bPreviewHeld = true;
    m_Tree.SelectItem(m_Tree.GetRootItem());
    m_bPreviewHeld = false;
    UpdatePreview();
}

void DChartPiePage::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    // The host tells a page shown at the start once more, to give it the focus: the tree is
    // built when the page comes into view, not again while it stays in view.
    if (bShow && !m_bInView)
        BuildTree();
    // Cleared when the page is hidden, so coming back to the tab rebuilds the tree and sets the
    // choice back to the first pie.
    m_bInView = bShow != FALSE;
}

// Copies the current pie's settings into the controls. For a complex chart the style radios are
// disabled and their check is left as it was.
void DChartPiePage::ShowPieControls()
{
    const PIESTRUCT* pie = CurrentPie();
    if (!pie)
        return;
    m_chkPercent.SetCheck(pie->bShowPercent ? BST_CHECKED : BST_UNCHECKED);
    m_chkValue.SetCheck(pie->bShowValue ? BST_CHECKED : BST_UNCHECKED);
    const bool complex = IsComplex();
    for (int id = IDC_PIE_PLANE; id <= IDC_PIE_BLOCK_DOWN; ++id)
        GetDlgItem(id)->EnableWindow(!complex);
    if (!complex) {
        // A plane pie keeps the step mode it had, for when it is stepped again.
        const int mode = pie->bStepped ? std::clamp<int>(pie->bStepMode, 1, 3) : 0;
        // Mode 0 is the plane radio and 1 to 3 the stepped ones. A stepped pie with bStepMode 2
        // checks IDC_PIE_PLANE + 2; a stepped pie with mode 0 is shown as mode 1.
        CheckRadioButton(IDC_PIE_PLANE, IDC_PIE_BLOCK_DOWN, IDC_PIE_PLANE + mode);
    }
    m_TiltH.SetScrollRange(0, 180);
    m_TiltV.SetScrollRange(0, 180);
    m_TiltH.SetScrollPos(pie->nTiltH);
    m_TiltV.SetScrollPos(pie->nTiltV);
    m_Slider.SetRange(1, std::max(pie->nRadius, 1), TRUE);
    m_Slider.SetPos(pie->nThickness);
}

// Moves the engine's own cursors to the page's choice, for engine calls that are not told the
// sector. It starts from the beginning and steps until the wanted pie, then the wanted sector, is
// reached; a null from the engine ends either walk.
void DChartPiePage::SelectInEngine()
{
    PieChart* engine = Engine();
    PIESTRUCT* pie = CurrentPie();
    if (!engine || !pie)
        return;
    engine->PBeginPie();
    for (const PIESTRUCT* walked = engine->PSelectPie(); walked && walked != pie;)
        walked = engine->PSelectPie();
    if (SECTORSTRUCT* sector = CurrentSector()) {
        for (const SECTORSTRUCT* walked = engine->PSelectSector(); walked && walked != sector;)
            walked = engine->PSelectSector();
        sector->bSelected = 1;
    }
}

void DChartPiePage::OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    PieChart* engine = Engine();
    PIESTRUCT* pie = CurrentPie();
    if (!m_bTreeReady || !engine || !pie)
        return;
    // The old pie's highlight goes while m_nPie still names that pie; after the change below, pie
    // would no longer be the current one.
    engine->PDeleteHL(*pie);
    const auto* change = reinterpret_cast<const NMTREEVIEW*>(pNMHDR);
    // The item data was written by BuildTree with EncodePieItem; it holds places, not pointers,
    // and is checked against the engine before use.
    const jvchart::PieItemRef ref = jvchart::DecodePieItem(m_Tree.GetItemData(change->itemNew.hItem));
    if (!jvchart::PieAt(*engine, ref.pie))
        return;
    m_nPie = ref.pie;
    m_nSector = ref.sector;
    m_bSectorChosen = ref.sector != 0;
    // A pie item carries sector 0, so CurrentSector gives null and only the pie is chosen. A
    // sector place that no longer exists ends the same way.
    if (SECTORSTRUCT* sector = CurrentSector())
        sector->bSelected = 1;
    else
        m_nSector = 0;
    ShowPieControls();
    EnableButtons();
    if (!m_bPreviewHeld)
        UpdatePreview();
}

void DChartPiePage::OnTreeDoubleClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // m_nSector alone does not tell whether the user picked a sector: OnApply, for one, can set it
    // to 1. This flag is set from the tree item only.
    if (m_bSectorChosen)
        OnChangeColor();
}

void DChartPiePage::OnFormat()
{
    PieChart* engine = Engine();
    PIESTRUCT* pie = CurrentPie();
    if (!engine || !pie)
        return;
    // Both checks share this handler, so both are read, whichever was clicked, before the value
    // strings are made.
    pie->bShowPercent = m_chkPercent.GetCheck() == BST_CHECKED;
    pie->bShowValue = m_chkValue.GetCheck() == BST_CHECKED;
    // In order from the first sector: the percentages share out their rounding as they go.
    for (uint32_t s = pie->hFirstSector; SECTORSTRUCT* sector = PieChart::Sector(s); s = sector->hNextSector)
        engine->PValueString(*pie, *sector);
    UpdatePreview();
}

void DChartPiePage::OnStyle(UINT nID)
{
    PieChart* engine = Engine();
    PIESTRUCT* pie = CurrentPie();
    if (!engine || !pie)
        return;
    // Plane clears only bStepped and leaves bStepMode. The other radios pass their offset, so
    // IDC_PIE_PLANE + 3 asks P_MakeStepBlock for mode 3.
    if (nID == IDC_PIE_PLANE)
        pie->bStepped = 0;
    else
        engine->P_MakeStepBlock(*pie, static_cast<int>(nID) - IDC_PIE_PLANE);
    m_TiltV.SetScrollPos(pie->nTiltV);
    EnableButtons();
    UpdatePreview();
}

void DChartPiePage::OnChangeColor()
{
    SECTORSTRUCT* sector = CurrentSector();
    if (!sector)
        return;
    SelectInEngine();
    DChooseColorDlg chooser(this);
    chooser.m_Color = DColorItem(sector->crColor, 0);
    if (chooser.DoModal() != IDOK)
        return;
    // The dialog may have repainted the host's preview, which builds the list again.
    sector = CurrentSector();
    if (!sector)
        return;
    // Only the 24 colour bits are stored, the same form SwatchImage uses as its key.
    sector->crColor = chooser.m_Color.m_crColor & 0xFFFFFF;
    if (const HTREEITEM chosen = m_Tree.GetSelectedItem()) {
        TVITEM item {};
        item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        item.hItem = chosen;
        // Both images are set, because the tree shows iSelectedImage for the selected item, which
        // is the one changed here.
        item.iImage = item.iSelectedImage = SwatchImage(sector->crColor);
        m_Tree.SetItem(&item);
    }
    m_Tree.SetImageList(&m_TreeImages, TVSIL_NORMAL);
    if (PIESTRUCT* pie = CurrentPie())
        pie->bState |= 1;
    UpdatePreview();
}

void DChartPiePage::OnApply()
{
    PieChart* engine = Engine();
    PIESTRUCT* pie = CurrentPie();
    if (!engine || !pie)
        return;
    // The highlight is taken off before the host redraws its preview and is put back on the chosen
    // sector below.
    engine->PDeleteHL(*pie);
    m_pHost->Refresh();
    if (!CurrentPie()) {
        m_nPie = m_nSector = 0;
        return;
    }
    // If the refresh left the pie without the chosen sector, the choice falls back to its first
    // one.
    if (m_nSector && !CurrentSector())
        m_nSector = 1;
    if (SECTORSTRUCT* sector = CurrentSector())
        sector->bSelected = 1;
    UpdatePreview();
}

// Draws the current pie into a bitmap that fits the preview control and shows it there. It does
// nothing before the control has a window or without a current pie.
void DChartPiePage::UpdatePreview()
{
    PieChart* engine = Engine();
    PIESTRUCT* pie = CurrentPie();
    if (!engine || !pie || !m_stcPreview.m_hWnd)
        return;
    CRect area;
    m_stcPreview.GetClientRect(&area);
    int cx = area.Width();
    int cy = area.Height();
    const int pieWidth = std::abs(gdi::Width(pie->rcPie));
    const int pieHeight = std::abs(gdi::Height(pie->rcPie));
    if (pieWidth > 0 && pieHeight > 0) {
        // The longer side of the pie fills the control and the other is scaled: a 200 by 100 pie
        // in a 100 by 100 control gives 100 by 50. The min keeps the bitmap inside the control.
        if (pieWidth >= pieHeight)
            cy = std::min(cy, MulDiv(cx, pieHeight, pieWidth));
        else
            cx = std::min(cx, MulDiv(cy, pieWidth, pieHeight));
    }
    if (cx <= 0 || cy <= 0)
        return;
    // The engine's pie and sector cursors are saved around PieDrawMem and restored, so that
    // drawing does not disturb a walk made by SelectInEngine.
    const uint32_t cursorPie = engine->PGetPieHand();
    const uint32_t cursorSector = engine->PGetSecHand();
    pie->bState |= 1;
    gdi::GdiObject<HBITMAP> drawn(engine->PieDrawMem(*pie, RECT { 0, 0, cx, cy }));
    // The page owns the preview: the pie keeps no cached copy of it.
    pie->hBitmap = 0;
    engine->PSetPieHand(cursorPie);
    engine->PSetSecHand(cursorSector);
    // If the drawing failed, the control keeps the previous picture.
    if (!drawn)
        return;
    {
        // The inner block ends the selection and deletes the memory DC before the bitmap is handed
        // to the control.
        const gdi::GdiObject<HDC> memory(CreateCompatibleDC(nullptr));
        const gdi::ScopedSelect selected(memory.Get(), drawn.Get());
        const RECT frame { 0, 0, cx, cy };
        FrameRect(memory.Get(), &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    // The control gets the new bitmap before m_bmpPreview lets go of the old one, so it never
    // refers to a deleted bitmap.
    m_stcPreview.SetBitmap(drawn.Get());
    m_bmpPreview = std::move(drawn);
}

// Called from the host dialog's OnPaint for a pie chart. The background is filled even when the
// preview is switched off, which wipes the last picture.
void DChartPiePage::PaintPreview(CDC* pDC, RECT* pRect)
{
    if (!pDC || !pRect)
        return;
    pDC->FillSolidRect(pRect, GetSysColor(COLOR_3DLIGHT));
    if (!m_pHost->IsPreviewShown())
        return;
    m_pHost->PreviewChart().DrawG(pDC, CRect(*pRect));
    // Drawing built the list again: the current pie is the one at the same place.
    if (!CurrentPie())
        m_nPie = m_nSector = 0;
    else if (m_nSector && !CurrentSector())
        m_nSector = 0;
}

void DChartPiePage::OnOK()
{
    // The base class is not called: its OnOK would end this child page alone. The command is
    // posted to the host, which closes the whole dialog.
    m_pHost->HostWindow()->PostMessage(WM_COMMAND, IDOK);
}

void DChartPiePage::OnCancel()
{
    m_pHost->HostWindow()->PostMessage(WM_COMMAND, IDCANCEL);
}

void DChartPiePage::OnDestroy()
{
    // A step may still be waiting for its timer when the page closes; it is stopped while the
    // window still exists.
    KillTimer(kRepeatTimerId);
    CDialog::OnDestroy();
}
