// Drawing a word object: its cells where the derived class places them, and the raised frame of
// nested one-pixel lines around it.
#include <jvword32/DWordObject.h>

#include "EdgeTolerance.h"

#include <jvword32/DPiece.h>

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <win32/Gdi.h>

#include <algorithm>

namespace {

void Line(HDC dc, POINT from, POINT to)
{
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
}

} // namespace

void DWordObject::Draw(DPaint* paint, int, int)
{
    SIZE size = GetLogSize();
    RECT object { paint->current.x, paint->current.y, paint->current.x + size.cx,
        paint->current.y + size.cy };
    RECT parent;
    GetParentRect(&parent);
    const SIZE tolerance = DeviceToLogical(richtext::kEdgeTolerancePixels);
    if (GetHostValue(3)) {
        SetHostValue(4, paint->current.x);
        SetHostValue(5, paint->current.y);
    } else if (!SetWordObjectRects(parent, &object, 1)) {
        return;
    }
    const SIZE drawn { gdi::Width(object), gdi::Height(object) };
    if (std::abs(drawn.cx - size.cx) > tolerance.cx || std::abs(drawn.cy - size.cy) > tolerance.cy) {
        size = drawn;
        if (paint->technology == 1)
            SetLogSize(size, 0, 1);
    }
    ForEachCell([&](DWord* cell, DWordObjectIterator&) {
        DrawObject(paint->dc, cell, m_nBorder ? BORDER_3D : BORDER_DOTTED);
        return false;
    });
    if (m_nBorder) {
        SIZE border;
        GetBorderSizes(nullptr, nullptr, &border);
        DrawExternalBorder(paint->dc, object, border);
    }
}

int DWordObject::DrawObject(HDC dc, DWord* cell, BORDER_TYPE border)
{
    RECT r;
    cell->GetBorderRect(&r, 1);
    cell->DrawWord(dc, border, &r, 1);
    int more = 0;
    if (!m_pIterator || m_pIterator->GetCurrent(&more) != cell)
        cell->HideCaret();
    return 1;
}

void DWordObject::DrawExternalBorder(HDC dc, RECT rect, SIZE border)
{
    const int n = std::min(m_nBorder, kMaxEdgePixels);
    if (n <= 0)
        return;
    const int sx = std::max<int>(1, border.cx / n);
    const int sy = std::max<int>(1, border.cy / n);
    gdi::GdiObject<HPEN> light(CreatePen(PS_SOLID, 1, RGB(0xE0, 0xE0, 0xE0)));
    gdi::GdiObject<HPEN> dark(CreatePen(PS_SOLID, 1, RGB(0x60, 0x60, 0x60)));
    for (int i = 0; i < n; ++i) {
        const int left = rect.left + i * sx;
        const int top = rect.top + i * sy;
        const int right = rect.right - i * sx - 1;
        const int bottom = rect.bottom - i * sy - 1;
        {
            gdi::ScopedSelect pen(dc, light.Get());
            Line(dc, { left, bottom }, { left, top });
            LineTo(dc, right, top);
        }
        gdi::ScopedSelect pen(dc, dark.Get());
        Line(dc, { right, top }, { right, bottom });
        LineTo(dc, left, bottom);
    }
}
