// Measuring the range between two positions, piece by piece, on a paint context's DC or the
// flow's own.
#include <jvword32/DPoint.h>

#include "FlowDC.h"

#include <jvword32/DPiece.h>
#include <jvword32/DWord.h>

namespace {

// The DC and text output mode of a measurement: a paint context's, else the flow's own.
struct MeasureContext {
    MeasureContext(DWord* flow, DPaint* paint)
        : held(paint ? nullptr : flow, paint ? paint->dc : nullptr)
        , dc(held.Get())
        , textOut(paint  ? paint->deviceTextOutput
                  : flow ? flow->IsTextOutMode()
                         : 0)
    {
    }

    richtext::FlowDC held;
    HDC dc;
    int textOut;
};

bool IsText(const DPiece* piece)
{
    return piece && IsPieceKind(piece->GetType(), PIECE_TEXT);
}

} // namespace

int DPoint::GetWidth(const DPoint& end, int x, WP_METRICS_MODE mode, DPaint* paint) const
{
    if (!m_piece || *this == end)
        return 0;
    MeasureContext context(m_flow, paint);
    if (m_piece == end.m_piece)
        return IsText(m_piece)
            ? m_piece->GetWidth(mode, context.dc, context.textOut, x, m_offset, end.m_offset)
            : 0;
    int width = m_piece->GetWidth(mode, context.dc, context.textOut, x, m_offset, -1);
    DPoint walk = *this;
    while (walk.NextPieceHome(0) && walk.m_piece != end.m_piece)
        width += walk.m_piece->GetWidth(mode, context.dc, context.textOut, x + width, -1, -1);
    if (walk.m_piece == end.m_piece && end.m_offset > 0)
        width += end.m_piece->GetWidth(mode, context.dc, context.textOut, x + width, 0, end.m_offset);
    return width;
}

void DPoint::GetMetrics(const DPoint& end, int x, DMetrics* out, WP_METRICS_MODE mode, DPaint* paint) const
{
    *out = DMetrics {};
    if (!m_piece || *this == end)
        return;
    MeasureContext context(m_flow, paint);
    // Pass the paint context on so the widths use the same DC.
    DPaint own;
    own.dc = context.dc;
    own.deviceTextOutput = context.textOut;
    if (m_piece == end.m_piece) {
        m_piece->GetMetrics(mode, context.dc, context.textOut, x, out);
        out->width = GetWidth(end, x, mode, &own);
        return;
    }
    DMetrics sum;
    m_piece->GetMetrics(mode, context.dc, context.textOut, x, &sum);
    sum.width = m_piece->GetWidth(mode, context.dc, context.textOut, x, m_offset, -1);
    DPoint walk = *this;
    while (walk.NextPieceHome(0) && walk.m_piece != end.m_piece) {
        DMetrics piece;
        walk.m_piece->GetMetrics(mode, context.dc, context.textOut, x + sum.width, &piece);
        sum += piece;
    }
    if (walk.m_piece == end.m_piece && end.m_offset > 0) {
        DMetrics last;
        end.m_piece->GetMetrics(mode, context.dc, context.textOut, x + sum.width, &last);
        last.width = end.m_piece->GetWidth(mode, context.dc, context.textOut, x + sum.width, 0, end.m_offset);
        sum += last;
    }
    *out = sum;
}
