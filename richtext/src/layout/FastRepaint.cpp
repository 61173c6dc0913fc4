#include "FastRepaint.h"
#include "PieceKinds.h"
#include "ShownSelection.h"

#include <jvword32/DBox.h>
#include <jvword32/DHardBreak.h>
#include <jvword32/DPoint.h>
#include <jvword32/DText.h>
#include <jvword32/DUpdateWord.h>
#include <jvword32/DWord.h>

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>

namespace richtext {

using richtext::IsKind;

namespace {

BOX_ALIGN AlignOf(const DPiece* piece)
{
    return IsKind(piece, PIECE_BOX) ? const_cast<DBox*>(static_cast<const DBox*>(piece))->GetAlign(0) : 0;
}

bool IsBlockBox(const DPiece* piece)
{
    return AlignOf(piece) & 4;
}

bool IsFloatingBox(const DPiece* piece)
{
    return AlignOf(piece) & 1;
}

// The first position of a line: past the mark or line break it opens with.
DPoint LineStart(const DLine& line)
{
    DPoint start = *line.first;
    if (start.GetPiece() && (start.GetPiece()->GetType() & PIECE_BREAK))
        ++start;
    return start;
}

int PaintWidth(const DPaint& paint)
{
    return std::abs(gdi::Width(paint.wrapRect));
}

// Room a line leaves unused by its margins and right indent, as the fast paths count it.
int MarginsOf(DHardBreak& mark, int line, int width)
{
    return mark.GetLineLeftMargin(line, width, 0, 1, 1, 0) + mark.GetRightAlignMargin(line)
        + mark.GetRightIndent();
}

// Asks the host to paint the background under a rectangle: the main flow's background shows
// through a transparent flow.
void Erase(DPaint& paint, RECT r)
{
    DWord* flow = paint.flow;
    DWord* main = flow->GetMainPointer();
    DWord* owner = (main == flow || flow->IsTransparent()) ? main : flow;
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    owner->DrawBackground(paint.dc, paint.technology, &r);
}

} // namespace

bool DescribeEditedLine(const DPoint& where, const DSymbol& symbol, EditedLine* out)
{
    DHardBreak* mark = where.GetHardBreak();
    if (!mark || !symbol.m_pLinePos)
        return false;
    out->mark = mark;
    out->lineCount = mark->GetLinesCount();
    out->line = symbol.m_pLinePos->line;
    out->offset = symbol.m_pLinePos->offset;
    if (out->line < 0 || out->line >= out->lineCount)
        return false;
    mark->GetLineMetrics(out->line, out->metrics);
    out->align = mark->GetHAlign(0);
    return true;
}

bool PlanTyped(DUpdateWord& driver, DPaint& paint, DPoint& where, const DSymbol& symbol, EditedLine& edited)
{
    // Part of a line repainted alone would lose the inversion of a selection on it.
    if (ShowsSelection(*paint.flow, paint))
        return false;
    DHardBreak& mark = *edited.mark;
    const int line = edited.line;
    DPoint e = where;
    --e;
    if ((IsBlockBox(where.GetPiece()) && edited.offset == 0)
        || (IsBlockBox(e.GetPiece()) && edited.offset != 0))
        return false;
    DMetrics typed;
    e.GetMetrics(where, 0, &typed, paint.metricsMode, &paint);
    DLineInfo* info = mark.GetCurrentLineInfo();
    if (driver.FirstVerticalAligned(info, &mark, &e, line) && IsFloatingBox(where.GetPiece()))
        return false;
    const int width = PaintWidth(paint);
    if (MarginsOf(mark, line, width) + edited.metrics.width + typed.width > width)
        return false; // the line breaks anew
    if (!paint.flow->IsInsertMode())
        return false;
    const DMetrics& old = edited.metrics;
    const bool atEnd = where.GetPiece() && (where.GetPiece()->GetType() & PIECE_BREAK);
    if (!atEnd) {
        if ((symbol.m_nChar == ' ' && line > 0 && driver.FirstSpace(info, &mark, &e, line))
            || (edited.offset <= 0 && !IsKind(where.GetPiece(), PIECE_TEXT)))
            return false;
        if (typed.height > old.height || typed.ascent > old.ascent || typed.leading > old.leading)
            return false;
        return true;
    }
    return typed.height <= old.height && typed.ascent == old.ascent && typed.leading == old.leading;
}

bool PlanDeleted(DUpdateWord& driver, DPaint& paint, DPoint& where, const DSymbol& symbol, EditedLine& edited)
{
    if (ShowsSelection(*paint.flow, paint))
        return false;
    DHardBreak& mark = *edited.mark;
    const int line = edited.line;
    DLineInfo* info = mark.GetCurrentLineInfo();
    if (mark.GetLineRealHeight(line) < symbol.m_nHeight)
        return false;
    if (driver.FirstVerticalAligned(info, &mark, &where, line) && IsFloatingBox(where.GetPiece()))
        return false;
    DLine record;
    if (!mark.GetLine(line, &record))
        return false;
    const DPoint start = LineStart(record);
    // The line lost its last character, or a blank that ended it: its words may join the line
    // above or take words from below.
    const bool emptied = start.GetDistanceC(*record.last) <= 0;
    if (emptied || (symbol.m_nChar == ' ' && start.GetDistanceC(*record.last) == edited.offset + 1))
        return false;
    const int width = PaintWidth(paint);
    if (line > 0 && driver.EnoughSpace(info, &mark, &where, line - 1, width, &paint))
        return false;
    if (line < edited.lineCount - 1 && driver.EnoughSpace(info, &mark, &where, line, width, &paint))
        return false;
    const bool atEnd = where.GetPiece() && (where.GetPiece()->GetType() & PIECE_BREAK);
    return !atEnd
        || !((line < edited.lineCount - 1 && symbol.m_nChar == ' ') || IsBlockBox(where.GetPiece()));
}

bool LinesKeptButEdited(const std::vector<DMetrics>& before, DHardBreak& mark, int line, int widthChange)
{
    const DLineInfo* info = mark.GetCurrentLineInfo();
    if (!info)
        return before.empty();
    if (info->lines.size() != before.size())
        return false;
    for (size_t i = 0; i < before.size(); ++i) {
        const DMetrics& now = info->lines[i].metrics;
        const DMetrics& was = before[i];
        const int expected = was.width + (i == static_cast<size_t>(line) ? widthChange : 0);
        if (now.height != was.height || now.ascent != was.ascent || now.leading != was.leading
            || now.width != expected)
            return false;
    }
    return true;
}

void RepaintEdited(DPaint& paint, const DSymbol& symbol, const EditedLine& edited, bool inserted)
{
    DHardBreak& mark = *edited.mark;
    DLine record;
    if (!mark.GetLine(edited.line, &record))
        return;
    DMetrics metrics;
    mark.GetLineMetrics(edited.line, metrics);
    const int sx = paint.xReversed ? -1 : 1;
    const int sy = paint.yReversed ? -1 : 1;
    const int height = std::max(metrics.height, inserted ? 0 : symbol.m_nHeight);
    const int width = PaintWidth(paint);
    POINT top {};
    LineStart(record).ToXY(&top, paint.metricsMode, nullptr);
    const RECT band { paint.wrapRect.left
            + sx * mark.GetLineLeftMargin(edited.line, width, edited.align, 1, 0, 0),
        top.y, paint.wrapRect.right - sx * mark.GetLineRightMargin(edited.line, 1, 0), top.y + sy * height };
    gdi::ScopedSaveDC saved(paint.dc);
    IntersectClipRect(paint.dc, std::min(band.left, band.right), std::min(band.top, band.bottom),
        std::max(band.left, band.right), std::max(band.top, band.bottom));
    Erase(paint, band);
    DPoint from = *record.first;
    from.DrawTo(*record.last, &paint);
}

} // namespace richtext
