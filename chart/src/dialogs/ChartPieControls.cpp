// DChartPiePage: the repeat buttons (size, cut, rotation), the tilt scroll bars, the thickness
// slider, the flat/tilted toggle and which of them are enabled.
#include <jvchart/ChartPiePage.h>

#include <jvchart/Chart.h>
#include <jvchart/ChartPageHost.h>

#include "ChartPageIds.h"
#include "PiePageRules.h"

#include <windows.h>

#include <iterator>

namespace {

// Width and height, in pixels, of the picture copied onto a repeat button; it also centres the
// picture in the button.
constexpr int kButtonBitmapSize = 10;
constexpr COLORREF kDisabledFace = 0xC0C0C0;

// The owner-drawn buttons, in the order of the page's button bitmaps.
constexpr int kRepeatButtons[] = { IDC_PIE_ROTATE_LEFT, IDC_PIE_ROTATE_RIGHT, IDC_PIE_SMALLER, IDC_PIE_LARGER,
    IDC_PIE_CUT_MORE, IDC_PIE_CUT_LESS };

// Gives the index into m_ButtonBitmaps for a button id, or -1 for a control that is not a repeat
// button. OnDrawItem uses the -1 to hand other controls to the base class.
int RepeatButtonIndex(int id)
{
    for (size_t i = 0; i < std::size(kRepeatButtons); ++i)
        if (kRepeatButtons[i] == id)
            return static_cast<int>(i);
    return -1;
}

// Draws a one-pixel frame in two strokes: left and top with the first pen, right and bottom with
// the second. Raised is white then black, pressed is black then white.
void DrawEdge3D(HDC hdc, const RECT& rc, bool pressed)
{
    const HGDIOBJ white = GetStockObject(WHITE_PEN);
    const HGDIOBJ black = GetStockObject(BLACK_PEN);
    const gdi::ScopedSelect pen(hdc, pressed ? black : white);
    // LineTo leaves out its end point and the rectangle's right and bottom edges lie outside it,
    // hence the - 1 on those two sides.
    MoveToEx(hdc, rc.left, rc.bottom - 1, nullptr);
    LineTo(hdc, rc.left, rc.top);
    LineTo(hdc, rc.right - 1, rc.top);
    SelectObject(hdc, pressed ? white : black);
    LineTo(hdc, rc.right - 1, rc.bottom - 1);
    LineTo(hdc, rc.left, rc.bottom - 1);
}

} // namespace

void DChartPiePage::DrawRepeatButton(const DRAWITEMSTRUCT& item)
{
    const int index = RepeatButtonIndex(static_cast<int>(item.CtlID));
    const HDC hdc = item.hDC;
    const RECT& rc = item.rcItem;
    // A disabled button is a plain grey box with neither edge nor picture, so the function leaves
    // before the pressed state is looked at.
    if (item.itemState & ODS_DISABLED) {
        const gdi::GdiObject<HBRUSH> grey(CreateSolidBrush(kDisabledFace));
        const gdi::ScopedSelect brush(hdc, grey.Get());
        Rectangle(hdc, rc.left, rc.top, rc.right, rc.bottom);
        return;
    }
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    FillRect(hdc, &rc, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge3D(hdc, rc, pressed);
    if (index < 0 || !m_ButtonBitmaps[index])
        return;
    const gdi::GdiObject<HDC> memory(CreateCompatibleDC(hdc));
    const gdi::ScopedSelect bitmap(memory.Get(), m_ButtonBitmaps[index].Get());
    // A pressed button moves its picture one pixel right and down. In a button 30 wide starting at
    // 0, x is (0 + 30 - 10) / 2 = 10 when up and 11 when pressed.
    const int shift = pressed ? 1 : 0;
    const int x = (rc.left + rc.right - kButtonBitmapSize) / 2 + shift;
    const int y = (rc.top + rc.bottom - kButtonBitmapSize) / 2 + shift;
    BitBlt(hdc, x, y, kButtonBitmapSize, kButtonBitmapSize, memory.Get(), 0, 0, SRCCOPY);
}

// Drawing drives the repeat. A button drawn as pressed posts kRepeatMessage, OnRepeat makes one
// step and starts the timer, and OnTimer invalidates the button, which brings control back here.
// Once the button is released it is drawn without ODS_SELECTED and the chain ends. The message is
// posted, not sent, so the step runs after this drawing is done.
void DChartPiePage::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (RepeatButtonIndex(nIDCtl) < 0) {
        CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
        return;
    }
    DrawRepeatButton(*lpDrawItemStruct);
    // Held down: act, and again each time the button is drawn while it stays down.
    if (lpDrawItemStruct->itemState & ODS_SELECTED)
        PostMessage(kRepeatMessage, static_cast<WPARAM>(nIDCtl));
}

// Makes one step for the button whose id is in wParam. The engine and pie are looked up again on
// each call, because the message was posted and the preview may have changed since.
LRESULT DChartPiePage::OnRepeat(WPARAM wParam, LPARAM)
{
    PieChart* engine = Engine();
    PIESTRUCT* pie = CurrentPie();
    if (!engine || !pie)
        return 0;
    const int id = static_cast<int>(wParam);
    switch (id) {
    case IDC_PIE_ROTATE_LEFT:
        jvchart::RotatePie(*pie, -1);
        break;
    case IDC_PIE_ROTATE_RIGHT:
        jvchart::RotatePie(*pie, 1);
        break;
    case IDC_PIE_LARGER:
        jvchart::GrowPie(*pie);
        break;
    case IDC_PIE_SMALLER:
        jvchart::ShrinkPie(*pie);
        break;
    case IDC_PIE_CUT_MORE:
        if (const SECTORSTRUCT* sector = CurrentSector()) {
            // PIncCut is given only the pie, so the engine must first be walked to the chosen
            // sector; the same holds for PDecCut below.
            SelectInEngine();
            if (sector->bCut < jvchart::kMostCut)
                engine->PIncCut(*pie);
        }
        break;
    case IDC_PIE_CUT_LESS:
        if (CurrentSector()) {
            SelectInEngine();
            engine->PDecCut(*pie);
        }
        break;
    default:
        return 0;
    }
    // Growing or shrinking changes the radius, which is the upper end of the thickness slider. The
    // range is set before the position, since a trackbar holds its position within its range, and
    // the lower bound of 1 keeps the range valid for a radius of 0.
    m_Slider.SetRange(1, std::max(pie->nRadius, 1), TRUE);
    m_Slider.SetPos(pie->nThickness);
    EnableButtons();
    UpdatePreview();
    // The button is drawn again after a pause; if it is still held, that drawing repeats.
    m_nRepeatId = static_cast<UINT>(id);
    SetTimer(kRepeatTimerId, kRepeatDelayMs, nullptr);
    return 0;
}

void DChartPiePage::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kRepeatTimerId) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    // A Windows timer keeps firing until it is killed; killing it here makes one pause per step,
    // and OnRepeat starts it again if the button is still down.
    KillTimer(kRepeatTimerId);
    if (CWnd* button = GetDlgItem(static_cast<int>(m_nRepeatId)))
        button->Invalidate(FALSE);
    m_nRepeatId = 0;
}

// Sets the enabled state of the rotate, cut and colour buttons from the current pie and sector. It
// has to be called after a change of choice, tilt, style or cut, as nothing else updates these
// buttons.
void DChartPiePage::EnableButtons()
{
    const PIESTRUCT* pie = CurrentPie();
    const SECTORSTRUCT* sector = CurrentSector();
    // At kEdgeOnTilt about either axis the pie can be neither rotated nor cut.
    const bool edgeOn = pie && (pie->nTiltV == jvchart::kEdgeOnTilt || pie->nTiltH == jvchart::kEdgeOnTilt);
    // Rebuilding turns the primary pie of a linked chart to face its secondary pie.
    const bool rotates = pie && !edgeOn && !(IsLinked() && m_nPie == 1);
    const bool cuts = sector && !edgeOn;
    GetDlgItem(IDC_PIE_ROTATE_LEFT)->EnableWindow(rotates);
    GetDlgItem(IDC_PIE_ROTATE_RIGHT)->EnableWindow(rotates);
    // cuts is false without a sector, so the && keeps a null sector from being read. Cut less
    // needs a bCut of at least 2: at 1 the button is disabled.
    GetDlgItem(IDC_PIE_CUT_MORE)->EnableWindow(cuts && sector->bCut < jvchart::kMostCut);
    GetDlgItem(IDC_PIE_CUT_LESS)->EnableWindow(cuts && sector->bCut >= 2);
    GetDlgItem(IDC_PIE_COLOR)->EnableWindow(sector != nullptr);
}

// The scroll handlers tell the bars and the slider apart by the wrappers the page keeps: the
// framework's pointer is typed a scroll bar even for the slider.
void DChartPiePage::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (static_cast<const void*>(pScrollBar) == &m_TiltV)
        Tilt(true, nSBCode, nPos);
    else
        CDialog::OnVScroll(nSBCode, nPos, pScrollBar);
}

void DChartPiePage::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    const void* sender = pScrollBar;
    if (sender == &m_TiltH) {
        Tilt(false, nSBCode, nPos);
    } else if (sender == &m_Slider) {
        if (PIESTRUCT* pie = CurrentPie()) {
            // A thickness below 1 is never stored from the slider.
            pie->nThickness = std::max(m_Slider.GetPos(), 1);
            UpdatePreview();
        }
    } else {
        CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
    }
}

// Turns one scroll bar event into a new angle for its axis and sets the other axis to 0. The two
// references point into the pie itself, so assigning to tilt or otherTilt changes the pie at once.
void DChartPiePage::Tilt(bool vertical, UINT nSBCode, UINT nPos)
{
    PIESTRUCT* pie = CurrentPie();
    if (!pie)
        return;
    CScrollBar* own = vertical ? &m_TiltV : &m_TiltH;
    CScrollBar* other = vertical ? &m_TiltH : &m_TiltV;
    int32_t& tilt = vertical ? pie->nTiltV : pie->nTiltH;
    int32_t& otherTilt = vertical ? pie->nTiltH : pie->nTiltV;
    if (!vertical && nSBCode == SB_ENDSCROLL)
        return;
    const int old = tilt;
    int wanted = 0;
    switch (nSBCode) {
    case SB_LINEUP:
        // With both angles at 0, an up step on the horizontal bar changes nothing. If the vertical
        // tilt is above 0 the step goes on, because it still has to clear that tilt.
        if (!vertical && old == 0 && otherTilt == 0)
            return;
        wanted = old - 5;
        break;
    case SB_LINEDOWN:
        if (!vertical && old == 180 && otherTilt == 180)
            return;
        wanted = old + 5;
        break;
    case SB_PAGEUP:
        wanted = old - 15;
        break;
    case SB_PAGEDOWN:
        wanted = old + 15;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        wanted = static_cast<int>(nPos);
        break;
    default:
        // Scroll codes that carry no new angle only clear the other axis; the own angle stays and
        // no preview is drawn.
        otherTilt = 0;
        other->SetScrollPos(0);
        return;
    }
    // A pie tilts about one axis at a time.
    otherTilt = 0;
    other->SetScrollPos(0);
    // The wish may lie outside the bars' 0 to 180 range: from 10, a page step up asks for 10 - 15
    // = -5. SnapTilt gets the old angle as well as the wish and returns the one that is stored.
    tilt = jvchart::SnapTilt(old, wanted);
    if (own->GetScrollPos() != tilt) {
        // The saved pair is what OnFlat returns to, and just one of the two can differ from 0.
        // Scrolling back to 0 by hand saves 0 too, so OnFlat then has no tilt to bring back.
        pie->nSavedTiltV = vertical ? tilt : 0;
        pie->nSavedTiltH = vertical ? 0 : tilt;
        own->SetScrollPos(tilt);
        pie->bState |= 1;
    }
    EnableButtons();
    UpdatePreview();
}

// Toggles between flat and the last tilt. Flattening leaves the saved pair alone: a vertical tilt
// of 45 set by Tilt becomes 0 on the first press and 45 again on the second.
void DChartPiePage::OnFlat()
{
    PIESTRUCT* pie = CurrentPie();
    if (!pie)
        return;
    if (pie->nTiltV > 0 || pie->nTiltH > 0) {
        pie->nTiltV = pie->nTiltH = 0;
    } else {
        pie->nTiltV = pie->nSavedTiltV;
        pie->nTiltH = pie->nSavedTiltH;
    }
    // Setting a scroll bar's position from code sends no scroll message, so Tilt does not run and
    // the saved pair survives.
    m_TiltV.SetScrollPos(pie->nTiltV);
    m_TiltH.SetScrollPos(pie->nTiltH);
    pie->bState |= 1;
    EnableButtons();
    UpdatePreview();
}
