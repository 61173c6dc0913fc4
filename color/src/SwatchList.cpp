// DColorSwatchList: drawing the swatches of the palette's list.
#include <zqcolor/ColorApp.h>

#include <classlib/Dc.h>
#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <windows.h>

namespace {

constexpr int kSwatchSize = 20;
constexpr COLORREF kWhite = 0x00FFFFFF;

// A rectangle outlined with a one-pixel pen and filled, both solid.
void OutlinedRect(HDC hdc, const RECT& rc, COLORREF outline, COLORREF fill)
{
    gdi::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, outline));
    gdi::GdiObject<HBRUSH> brush(CreateSolidBrush(fill));
    gdi::ScopedSelect selectPen(hdc, pen.Get());
    gdi::ScopedSelect selectBrush(hdc, brush.Get());
    Rectangle(hdc, rc.left, rc.top, rc.right, rc.bottom);
}

void Cross(HDC hdc, const RECT& rc, COLORREF color)
{
    gdi::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, color));
    gdi::ScopedSelect selectPen(hdc, pen.Get());
    MoveToEx(hdc, rc.left, rc.top, nullptr);
    LineTo(hdc, rc.right - 1, rc.bottom - 1);
    MoveToEx(hdc, rc.right - 1, rc.top, nullptr);
    LineTo(hdc, rc.left, rc.bottom - 1);
}

} // namespace

BEGIN_MESSAGE_MAP(DColorSwatchList, CListBox)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

void DColorSwatchList::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    lpMeasureItemStruct->itemWidth = kSwatchSize;
    lpMeasureItemStruct->itemHeight = kSwatchSize;
}

HBRUSH DColorSwatchList::CtlColor(CDC*, UINT)
{
    return GetSysColorBrush(COLOR_BTNFACE);
}

void DColorSwatchList::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const DRAWITEMSTRUCT& dis = *lpDrawItemStruct;
    if (!m_pColors || !(dis.itemAction & (ODA_DRAWENTIRE | ODA_SELECT | ODA_FOCUS)))
        return;
    const int count = static_cast<int>(m_pColors->size());
    const int position = static_cast<int>(dis.itemID);
    if (position < 0 || position > count)
        return;
    const COLORREF swatch = position < count ? (*m_pColors)[position] : kWhite;
    const bool selected = dis.itemState & ODS_SELECTED;
    const bool focused = dis.itemState & ODS_FOCUS;
    HDC hdc = dis.hDC;
    CDC* dc = CDC::FromHandle(hdc);

    // The cell: a selected cell of a multiple selection is inverted, unless it is the only one
    // and has the focus, so that a group of picks shows as a group.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const bool inverted = m_bMulti && selected && !(focused && GetSelCount() == 1);
    RECT rc = dis.rcItem;
    OutlinedRect(
        hdc, rc, GetSysColor(focused ? COLOR_3DDKSHADOW : COLOR_BTNFACE), inverted ? face ^ kWhite : face);

    // Two one-pixel frames: sunken when not selected, raised when selected.
    rc = gdi::Inflate(rc, -3, -3);
    if (selected)
        dc->Draw3dRect(&rc, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    else
        dc->Draw3dRect(&rc, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    rc = gdi::Inflate(rc, -1, -1);
    if (selected)
        dc->Draw3dRect(&rc, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    else
        dc->Draw3dRect(&rc, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));

    // The colour inside the frames, as a rectangle without outline fills it: up to one pixel
    // short of its right and bottom edges.
    rc = gdi::Offset(rc, 1, 1);
    rc.right -= 1;
    rc.bottom -= 1;
    const RECT inside { rc.left, rc.top, rc.right - 1, rc.bottom - 1 };
    dc->FillSolidRect(&inside, swatch);
    if (position == count)
        Cross(hdc, rc, GetSysColor(COLOR_3DDKSHADOW));
}
