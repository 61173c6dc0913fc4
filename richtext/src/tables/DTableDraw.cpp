// Drawing a table where the flow's paint stands: laid out there first, then the caption, the
// cells in dotted or three-dimensional frames, and the raised outer border around the cells.
#include <jvword32/DTable.h>

#include "EdgeTolerance.h"
#include "TableLayout.h"

#include <windows.h>

#include <pravane/gdi/Rects.h>

#include <cstdlib>

void DTable::Draw(DPaint* paint, int, int)
{
    RECT parent;
    GetParentRect(&parent);
    SIZE size = GetLogSize();
    if (!size.cx && m_nWidthUnit != kUnitAuto && m_nWidth)
        size.cx = richtext::LengthOf(m_nWidth, m_nWidthUnit, gdi::Width(parent));
    if (!size.cy && m_nHeightUnit != kUnitAuto && m_nHeight)
        size.cy = richtext::LengthOf(m_nHeight, m_nHeightUnit, gdi::Height(parent));

    RECT layout { paint->current.x, paint->current.y, paint->current.x + size.cx,
        paint->current.y + size.cy };
    const SIZE tolerance = DeviceToLogical(richtext::kEdgeTolerancePixels);
    if (GetHostValue(3)) {
        // A positioned table stands where it was placed; only the place it was drawn at is kept.
        SetHostValue(4, paint->current.x);
        SetHostValue(5, paint->current.y);
    } else if (!SetWordObjectRects(parent, &layout, 1)) {
        return;
    }
    const SIZE laid { gdi::Width(layout), gdi::Height(layout) };
    if (std::abs(laid.cx - size.cx) > tolerance.cx || std::abs(laid.cy - size.cy) > tolerance.cy) {
        size = laid;
        if (paint->technology == DT_RASDISPLAY)
            SetLogSize(size, 0, 1);
    }

    // Cells wholly outside the flow's window (a vertical scroll bar's width on the right
    // included) are not drawn.
    RECT clip {};
    if (DWord* flow = GetWord())
        flow->GetScrollRect(&clip);
    clip.right += GetSystemMetrics(SM_CXVSCROLL);
    const BORDER_TYPE frame = GetBorder() ? BORDER_3D : BORDER_DOTTED;
    ForEachTableCell([&](DWord* cell, int row, int) {
        RECT border;
        cell->GetBorderRect(&border, 1);
        SetVisibleFlag(cell, &clip, &border);
        if (row == 0) {
            DrawObject(paint->dc, cell, paint->technology == DT_RASDISPLAY ? BORDER_DOTTED : BORDER_NONE);
            return;
        }
        cell->SetBorderType(frame);
        DrawObject(paint->dc, cell, frame);
    });

    if (GetBorder()) {
        SIZE padding, spacing, border;
        GetBorderSizes(&padding, &spacing, &border);
        RECT outer = layout;
        if (m_pCaption) {
            RECT caption;
            m_pCaption->GetRect(&caption);
            const int captionRoom = gdi::Height(caption) + 2 * (padding.cy + spacing.cy);
            if (richtext::GetCellAttr(m_pCaption).align & richtext::kCellBottom)
                outer.bottom -= captionRoom;
            else
                outer.top += captionRoom;
        }
        DrawExternalBorder(paint->dc, outer, border);
    }
}
