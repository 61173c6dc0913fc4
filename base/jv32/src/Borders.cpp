// Bevel borders around rectangles and dialog controls, and box outlines.
#include <jv32/Drawing.h>

#include <pravane/gdi/Guards.h>
#include <pravane/user/Guards.h>
#include <windows.h>

namespace {

// Fills a polygon with a solid brush of one colour, with whatever pen is selected.
void FillPolygon(HDC dc, const POINT* points, int count, COLORREF color)
{
    const gdi::GdiObject<HBRUSH> brush(CreateSolidBrush(color));
    if (!brush)
        return;
    const gdi::ScopedSelect select(dc, brush);
    Polygon(dc, points, count);
}

void DrawControlBorder(HWND dialog, int controlId, int width, int topLeftColor, int bottomRightColor)
{
    HWND control = GetDlgItem(dialog, controlId);
    RECT rc;
    if (!control || !GetWindowRect(control, &rc))
        return;
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rc), 2);
    const user::WindowDC dc(dialog);
    if (dc)
        DrawBorder(dc.Get(), &rc, width, GetSysColor(topLeftColor), GetSysColor(bottomRightColor));
}

} // namespace

void DrawBorder(HDC dc, RECT* rect, int width, COLORREF topLeft, COLORREF bottomRight)
{
    if (!dc || !rect)
        return;
    const LONG l = rect->left, t = rect->top, r = rect->right, b = rect->bottom, w = width;
    const POINT leftAndTop[]
        = { { l, t }, { l, b }, { l - w, b + w }, { l - w, t - w }, { r + w, t - w }, { r, t } };
    const POINT bottomAndRight[]
        = { { r, b }, { l, b }, { l - w, b + w }, { r + w, b + w }, { r + w, t - w }, { r, t } };
    const gdi::ScopedSelect noPen(dc, GetStockObject(NULL_PEN));
    FillPolygon(dc, leftAndTop, 6, topLeft);
    FillPolygon(dc, bottomAndRight, 6, bottomRight);
}

void DrawInsideDlgBorder(HWND dialog, int controlId, int width)
{
    DrawControlBorder(dialog, controlId, width, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
}

void DrawOutsideDlgBorder(HWND dialog, int controlId, int width)
{
    DrawControlBorder(dialog, controlId, width, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
}

BOOL KZ_DrawBox(HDC dc, RECT rect)
{
    MoveToEx(dc, rect.left, rect.top, nullptr);
    LineTo(dc, rect.right, rect.top);
    LineTo(dc, rect.right, rect.bottom);
    LineTo(dc, rect.left, rect.bottom);
    return LineTo(dc, rect.left, rect.top);
}
