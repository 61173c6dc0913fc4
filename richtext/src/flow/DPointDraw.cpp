// Drawing the range between two positions line by line into a paint context: each line from its
// left margin on its baseline, pieces whole but for the first and last, the paragraphs below
// one another as the reflow stacked them.
#include <jvword32/DPoint.h>

#include "ParagraphMarks.h"
#include "PieceKinds.h"
#include "PaintContext.h"

#include <jvword32/DBox.h>
#include <jvword32/DHardBreak.h>
#include <jvword32/DText.h>
#include <jvword32/DWord.h>

#include <windows.h>

#include <pravane/gdi/Rects.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

using richtext::IsKind;

namespace {

constexpr COLORREF kFixedSlotColour = 0xFFC0FF;

int XSign(const DPaint& paint)
{
    return paint.xReversed ? -1 : 1;
}

int YSign(const DPaint& paint)
{
    return paint.yReversed ? -1 : 1;
}

DMetrics MetricsOf(DPiece* piece, const DPaint& paint, int x)
{
    DMetrics metrics;
    piece->GetMetrics(paint.metricsMode, paint.dc, paint.deviceTextOutput, x, &metrics);
    return metrics;
}

// Where along its line the paint's current point stands, for pieces whose width depends on it.
int Along(const DPaint& paint)
{
    return XSign(paint) * (paint.current.x - paint.wrapRect.left);
}

// The mark whose alignment a line takes: the one governing its first point, or the line's own
// first piece when that is a mark.
DHardBreak& Governing(DHardBreak& mark, const DPoint& first)
{
    if (!IsKind(first.GetPiece(), PIECE_PARAGRAPH)) {
        if (DHardBreak* other = first.GetHardBreak())
            return *other;
    }
    return mark;
}

// The x at which line `line` of the paragraph `mark` heads starts.
int LineLeft(const DPaint& paint, DHardBreak& mark, int line, const DPoint& first)
{
    const int width = std::abs(gdi::Width(paint.wrapRect));
    return paint.wrapRect.left
        + XSign(paint) * mark.GetLineLeftMargin(line, width, Governing(mark, first).GetHAlign(0), 1, 1, 1);
}

void MoveBy(DPaint& paint, int dy)
{
    paint.current.y += dy;
    paint.lineTop += dy;
    paint.lineBottom += dy;
    if (paint.dcUpdatesPosition)
        MoveToEx(paint.dc, paint.current.x, paint.current.y, nullptr);
}

// With breaks shown, a line across the wrap rectangle marks where a new section starts.
void DrawSectionLine(const DPaint& paint, DHardBreak& mark, int y)
{
    POINT old {};
    MoveToEx(paint.dc, paint.wrapRect.left + XSign(paint) * mark.GetLeftAlignMargin(0), y, &old);
    LineTo(paint.dc, paint.wrapRect.right - XSign(paint) * mark.GetRightAlignMargin(0), y);
    MoveToEx(paint.dc, old.x, old.y, nullptr);
}

} // namespace

void DPoint::SetCurrentPosition(DPaint* paint) const
{
    UINT align = TA_BASELINE;
    if (paint->dcUpdatesPosition) {
        align |= TA_UPDATECP;
        GetCurrentPositionEx(paint->dc, &paint->current);
    }
    const int sx = XSign(*paint);
    const int sy = YSign(*paint);
    if (IsKind(m_piece, PIECE_BOX)) {
        auto* box = static_cast<DBox*>(m_piece);
        const DMetrics metrics = MetricsOf(box, *paint, 0);
        const BOX_ALIGN boxAlign = box->GetAlign(0);
        if (boxAlign & 1) {
            // A box placed by location: from the rectangle's left or right edge, at the line's
            // top or bottom.
            const POINT location = box->GetLocation();
            paint->current.x = (boxAlign & 0x11) == 0x11 ? paint->wrapRect.left + location.x
                                                         : paint->wrapRect.right - location.x;
            paint->current.y = location.y ? paint->lineBottom : paint->lineTop;
            if ((boxAlign & 0x21) == 0x21)
                paint->current.x -= sx * box->GetLogSize().cx;
        } else {
            paint->current.y -= sy * metrics.ascent;
        }
    } else if (IsKind(m_piece, PIECE_TEXT)) {
        auto* text = static_cast<DText*>(m_piece);
        if (text->PlaceByTop() || text->PlaceByTopOfLine()) {
            paint->current.y -= sy * MetricsOf(text, *paint, Along(*paint)).ascent;
            align = (align & TA_UPDATECP) | TA_TOP;
        }
    }
    if (paint->dc) {
        if (paint->dcUpdatesPosition)
            MoveToEx(paint->dc, paint->current.x, paint->current.y, nullptr);
        SetTextAlign(paint->dc, align);
    }
}

void DPoint::Draw(DPaint* paint, int end)
{
    if (!m_piece)
        return;
    const bool isBox = IsKind(m_piece, PIECE_BOX);
    if (isBox && end == m_offset)
        return;
    const int sx = XSign(*paint);
    const int sy = YSign(*paint);
    const POINT remembered = paint->current;
    const DMetrics before = MetricsOf(m_piece, *paint, Along(*paint));
    SetCurrentPosition(paint);
    const POINT placed = paint->current;
    m_piece->Draw(paint, m_offset, end);

    if (const SLOT_MODE slot = m_piece->IsSlot()) {
        RECT r;
        if (isBox) {
            const SIZE size = static_cast<DBox*>(m_piece)->GetLogSize();
            r = RECT { placed.x, placed.y, placed.x + sx * size.cx, placed.y + sy * size.cy };
        } else {
            const LONG top = remembered.y - sy * before.ascent;
            r = RECT { remembered.x, top, paint->current.x, top + sy * before.height };
        }
        const COLORREF colour = slot == 4 ? kFixedSlotColour : m_piece->GetSlotColor();
        int style = slot == 2 ? (isBox ? 4 : 6) : 5;
        if (slot == 4)
            style += 0x10001;
        m_flow->DrawSemiTransparent(paint->dc, &r, colour, style);
    }

    if (isBox) {
        auto* box = static_cast<DBox*>(m_piece);
        const DMetrics after = MetricsOf(box, *paint, Along(*paint));
        paint->current.x = remembered.x + sx * before.width;
        paint->current.y = remembered.y + (after.height - before.height);
        if (m_flow->IsFocusGained())
            box->MoveTrackerRect(placed, 1);
    } else {
        paint->current.y = remembered.y;
    }
    if (IsKind(m_piece, PIECE_TAB)) {
        const int along = sx * (remembered.x - paint->wrapRect.left);
        paint->current.x = remembered.x
            + sx * m_piece->GetWidth(paint->metricsMode, paint->dc, paint->deviceTextOutput, along, -1, -1);
    }
    if (paint->dcUpdatesPosition && !IsKind(m_piece, PIECE_TEXT))
        MoveToEx(paint->dc, paint->current.x, paint->current.y, nullptr);
}

void DPoint::DrawSpaced(DPaint* paint, int end, int space)
{
    if (space <= 0 || !IsKind(m_piece, PIECE_TEXT)) {
        Draw(paint, end);
        return;
    }
    const int stop = end < 0 ? m_piece->GetStrLength() : end;
    DPoint part = *this;
    for (int offset = m_offset; offset < stop;) {
        int wordEnd = offset;
        m_piece->NonSeparatorEnd(&wordEnd, 1);
        int next = wordEnd;
        m_piece->SeparatorEnd(&next, 1);
        next = std::clamp(next, offset + 1, stop);
        part.SetOffset(offset);
        part.Draw(paint, next);
        if (next > wordEnd)
            paint->current.x += XSign(*paint) * space;
        offset = next;
    }
}

int DPoint::ParaDrawTo(DPoint& end, DPaint* paint, DPiece** markPiece, int firstLine)
{
    auto* mark = static_cast<DHardBreak*>(*markPiece);
    const int section = mark->GetSectionNumber();
    const int n = mark->GetLinesCount();
    if (n == 0)
        return 1;
    const int sy = YSign(*paint);
    paint->lineTop = paint->current.y - sy * mark->GetLineOffset(0);
    paint->lineBottom = paint->lineTop + sy * mark->GetLineFullHeight(0, 0);
    const bool startsInsideLine = firstLine >= 0 && paint->baselineAdvance == 0;
    const int from = firstLine < 0 ? 0 : firstLine;
    for (int i = from; i < n; ++i) {
        DLine line;
        if (!mark->GetLine(i, &line))
            break;
        if (i == from && startsInsideLine)
            line.SetFirst(*this);
        if (i > from) {
            const int advance = mark->GetLineFullHeight(i - 1, 1) + mark->GetLineLeading(i, 1)
                + mark->GetLineOffset(i) - mark->GetLineOffset(i - 1) - mark->GetLineLeading(i - 1, 1);
            paint->current.x = LineLeft(*paint, *mark, i, *line.first);
            MoveBy(*paint, sy * advance);
        }
        paint->baselineAdvance = 1;
        // A justified line's words stand apart by its justification space, where positions
        // place them.
        const int space = Governing(*mark, *line.first).GetHAlign(0) == richtext::kJustifiedAlign
            ? mark->GetLineJustifySpace(i)
            : 0;
        DPoint walk = *line.first;
        const DPiece* last = line.last->GetPiece();
        while (walk.GetPiece() != last && walk.GetPiece() != end.GetPiece()) {
            walk.DrawSpaced(paint, -1, space);
            if (!walk.NextPieceHome(0))
                break;
        }
        paint->baselineAdvance = walk.GetPiece() != last ? 1 : 0;
        if (walk.GetPiece() == end.GetPiece()
            && (end.GetPiece() != last || line.last->GetOffset() >= end.GetOffset())) {
            walk.DrawSpaced(paint, end.GetOffset(), space);
            return 1;
        }
        if (walk.GetPiece() == last)
            walk.DrawSpaced(paint, line.last->GetOffset(), space);
    }

    // On to the next paragraph: its first baseline lies below the last line of this one by what
    // is left of that line, the next one's leading and ascent, and the space cleared above it.
    int down
        = mark->GetLineFullHeight(n - 1, 1) - mark->GetLineOffset(n - 1) - mark->GetLineLeading(n - 1, 1);
    DPoint next(m_context, m_flow);
    if (!mark->GetContextLocation(next) || !next.NextBreak() || !IsKind(next.GetPiece(), PIECE_PARAGRAPH))
        return 1;
    auto* following = static_cast<DHardBreak*>(next.GetPiece());
    *markPiece = following;
    if (paint->showBreaks && following->GetSectionNumber() != section)
        DrawSectionLine(*paint, *following, paint->current.y + sy * down + 1);
    paint->current.x = LineLeft(*paint, *following, 0, next);
    down += following->GetLineLeading(0, 1) + following->GetLineOffset(0) + following->GetClearOffset();
    paint->baselineAdvance = down;
    MoveBy(*paint, sy * down);
    return 0;
}

int DPoint::DrawTo(DPoint& end, DPaint* paint)
{
    std::unique_ptr<richtext::PaintContext> own;
    if (!paint) {
        own = std::make_unique<richtext::PaintContext>(m_flow);
        paint = &own->paint;
    }
    DHardBreak* mark = GetHardBreak();
    DLinePos pos {};
    if (!mark || !mark->PointToLinePos(*this, &pos) || pos.line < 0)
        return 1;
    ToXY(&paint->current, paint->metricsMode, nullptr);
    DMetrics line;
    mark->GetLineMetrics(pos.line, line);
    paint->current.y += YSign(*paint) * line.ascent;
    if (paint->dcUpdatesPosition)
        MoveToEx(paint->dc, paint->current.x, paint->current.y, nullptr);
    paint->baselineAdvance = pos.offset == 0 ? 1 : 0;
    DPiece* current = mark;
    for (int first = pos.line; !ParaDrawTo(end, paint, &current, first); first = -1) { }
    return 1;
}
