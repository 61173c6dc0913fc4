// The measures cells are sized by: the default cell unit of the flow around the object, and a
// cell's content size with its widest single item.
#include <jvword32/DWordObject.h>

#include "FlowDC.h"

#include <jvword32/DText.h>
#include <jvword32/DWord.h>

#include <win32/Gdi.h>

#include <algorithm>
#include <memory>

namespace {

// Enough device pixels that the view's zoom shows in their logical size without rounding away.
constexpr int kScaleProbePixels = 1000;

} // namespace

void DWordObject::GetDefaultUnits(SIZE* unit)
{
    *unit = SIZE {};
    DWord* flow = GetWord();
    if (!flow)
        return;
    richtext::FlowDC dc(flow);
    if (!dc.Get())
        return;
    // Each view and printer has its own resolution and zoom: a unit measured for one is wrong for
    // the others, so the unit is kept only for what it was measured with.
    const SIZE scale = DeviceToLogical(kScaleProbePixels);
    const UnitKey key { flow, GetDeviceCaps(dc.Get(), LOGPIXELSX), GetDeviceCaps(dc.Get(), LOGPIXELSY),
        scale.cx, scale.cy, flow->IsTextOutMode() };
    if (key == m_unitKey && (m_unit.cx || m_unit.cy)) {
        *unit = m_unit;
        return;
    }
    std::unique_ptr<DPiece> piece(flow->NewPiece(PIECE_TEXT, nullptr, 0));
    if (!piece || !IsPieceKind(piece->GetType(), PIECE_TEXT))
        return;
    auto* text = static_cast<DText*>(piece.get());
    text->Insert(dc.Get(), key.textOut, 1, 0, " ", 1, UNDO_NONE, nullptr);
    DMetrics blank;
    text->GetMetrics(WP_METRICS_DIRECT, dc.Get(), key.textOut, 0, &blank);
    m_unit = SIZE { blank.width + 1, blank.height + blank.leading };
    m_unitKey = key;
    *unit = m_unit;
}

void DWordObject::GetTextSize(DWord* cell, SIZE* size, int measure, int* max)
{
    *size = SIZE {};
    if (!cell)
        return;
    cell->GetContentSize(size, max, measure);
    SIZE unit;
    GetDefaultUnits(&unit);
    if (!size->cx && !size->cy) {
        // A cell never laid out: give it at least a line's height and lay it out.
        RECT r;
        cell->GetRect(&r);
        if (r.bottom - r.top < unit.cy) {
            r.bottom = r.top + unit.cy;
            cell->Resize(&r, 0);
        }
        Update(cell, 0);
        cell->GetContentSize(size, max, measure);
    }
    if (measure && !size->cx)
        size->cx = unit.cx;
    if (max)
        *max = std::max<int>(*max, unit.cx);
}
