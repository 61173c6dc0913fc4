/*
 * Repaints as little as possible after one character is typed or deleted. DescribeEditedLine
 * records the line's place and metrics, PlanTyped or PlanDeleted picks the smallest repaint that
 * is still right, and RepaintEdited carries it out. Repaint::None means the edit may move other
 * lines or change the line's height, so no quick repaint fits. LinesKeptButEdited checks against
 * saved metrics that only the edited line's width changed.
 */
#include "FastRepaint.h"

#include <jvword32/DBox.h>
#include <jvword32/DText.h>
#include <jvword32/DWord.h>

#include <pravane/gdi/Guards.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>

namespace richtext {

namespace {

bool IsKind(const DPiece* piece, int mask)
{
    return piece && IsPieceKind(piece->GetType(), mask);
}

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
    // With a reversed x axis left can exceed right: 500 to 100 still gives a width of 400.
    return std::abs(paint.wrapRect.right - paint.wrapRect.left);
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
    // Callers build the rectangle along the axis directions, so its sides can arrive swapped.
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    owner->DrawBackground(paint.dc, paint.technology, &r);
}

} // namespace

// Use the result only when this returns true: for a line number out of range some fields of out
// are already filled. With three lines, 0 to 2 are accepted.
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

Repaint PlanTyped(
    DUpdateWord& driver, DPaint& paint, DPoint& where, const DSymbol& symbol, EditedLine& edited)
{
    DHardBreak& mark = *edited.mark;
    const int line = edited.line;
    // The position stands after the typed character; e steps back before it, and the metrics from
    // e to it measure just that character.
    DPoint e = where;
    --e;
    if ((IsBlockBox(where.GetPiece()) && edited.offset == 0)
        || (IsBlockBox(e.GetPiece()) && edited.offset != 0))
        return Repaint::None;
    DMetrics typed;
    e.GetMetrics(where, 0, &typed, paint.metricsMode, &paint);
    DLineInfo* info = mark.GetCurrentLineInfo();
    if (driver.FirstVerticalAligned(info, &mark, &e, line) && IsFloatingBox(where.GetPiece()))
        return Repaint::None;
    const int width = PaintWidth(paint);
    // The recorded line width does not yet include the character. With a width of 500, margins of
    // 20 and a line of 460, a character 12 wide fits (492), while one 30 wide (510) does not.
    if (MarginsOf(mark, line, width) + edited.metrics.width + typed.width > width)
        return Repaint::None; // the line breaks anew
    if (!paint.flow->IsInsertMode())
        return Repaint::None;
    const DMetrics& old = edited.metrics;
    const bool atEnd = where.GetPiece() && (where.GetPiece()->GetType() & PIECE_BREAK);
    if (!atEnd) {
        // A first blank on a later line ends its first word sooner, and the shorter word might now
        // fit on the line above.
        if ((symbol.m_nChar == ' ' && line > 0 && driver.FirstSpace(info, &mark, &e, line))
            || (edited.offset <= 0 && !IsKind(where.GetPiece(), PIECE_TEXT)))
            return Repaint::None;
        if (typed.height > old.height || typed.ascent > old.ascent || typed.leading > old.leading)
            return Repaint::None;
        return Repaint::FromEdit;
    }
    // Stricter than in mid-line, where smaller values pass. On a line of height 20 and ascent 16,
    // a character of height 18 and ascent 14 with the same leading gives FromEdit in mid-line but
    // None at the end.
    if (typed.height > old.height || typed.ascent != old.ascent || typed.leading != old.leading)
        return Repaint::None;
    // In a line not aligned 0 a new character shifts the text before it, and a shown break on the
    // last line has to move along, so one cell is not enough.
    if ((edited.align != 0 && symbol.m_nChar != ' ') || (paint.showBreaks && line == edited.lineCount - 1))
        return Repaint::Line;
    return Repaint::Cell;
}

Repaint PlanDeleted(
    DUpdateWord& driver, DPaint& paint, DPoint& where, const DSymbol& symbol, EditedLine& edited)
{
    DHardBreak& mark = *edited.mark;
    const int line = edited.line;
    DLineInfo* info = mark.GetCurrentLineInfo();
    // The deleted character was taller than the line is now, say 24 against 18, so the line shrank
    // and what lies below moves.
    if (mark.GetLineRealHeight(line) < symbol.m_nHeight)
        return Repaint::None;
    if (driver.FirstVerticalAligned(info, &mark, &where, line) && IsFloatingBox(where.GetPiece()))
        return Repaint::None;
    DLine record;
    if (!mark.GetLine(line, &record))
        return Repaint::None;
    const DPoint start = LineStart(record);
    // The line lost its last character, or a blank that ended it: its words may join the line
    // above or take words from below.
    const bool emptied = start.GetDistanceC(*record.last) <= 0;
    if (emptied || (symbol.m_nChar == ' ' && start.GetDistanceC(*record.last) == edited.offset + 1))
        return Repaint::None;
    const int width = PaintWidth(paint);
    // Deleting can let words move up in two places: from this line to the one above, and from the
    // next line to this one. The first and last lines each skip the test that has no neighbour.
    if (line > 0 && driver.EnoughSpace(info, &mark, &where, line - 1, width, &paint))
        return Repaint::None;
    if (line < edited.lineCount - 1 && driver.EnoughSpace(info, &mark, &where, line, width, &paint))
        return Repaint::None;
    const bool atEnd = where.GetPiece() && (where.GetPiece()->GetType() & PIECE_BREAK);
    // Text after the gap moves, so a deletion in mid-line repaints the whole line; FromEdit is
    // only planned for typing.
    if (!atEnd)
        return Repaint::Line;
    if ((line < edited.lineCount - 1 && symbol.m_nChar == ' ') || IsBlockBox(where.GetPiece()))
        return Repaint::None;
    if ((edited.align != 0 && symbol.m_nChar != ' ') || (paint.showBreaks && line == edited.lineCount - 1))
        return Repaint::Line;
    return Repaint::Cell;
}

bool LinesKeptButEdited(const std::vector<DMetrics>& before, DHardBreak& mark, int line, int widthChange)
{
    // Equal counts also keep the index into before within range below.
    if (mark.GetLinesCount() != static_cast<int>(before.size()))
        return false;
    for (int i = 0; i < mark.GetLinesCount(); ++i) {
        DMetrics now;
        mark.GetLineMetrics(i, now);
        const DMetrics& was = before[static_cast<size_t>(i)];
        const int expected = was.width + (i == line ? widthChange : 0);
        if (now.height != was.height || now.ascent != was.ascent || now.leading != was.leading
            || now.width != expected)
            return false;
    }
    return true;
}

// Expects the layout to be up to date already. Any plan other than Cell or FromEdit paints the
// whole line.
void RepaintEdited(DPaint& paint, DPoint& where, const DSymbol& symbol, const EditedLine& edited,
    Repaint plan, bool inserted)
{
    DHardBreak& mark = *edited.mark;
    DLine record;
    if (!mark.GetLine(edited.line, &record))
        return;
    DPoint start = LineStart(record);
    DMetrics metrics;
    mark.GetLineMetrics(edited.line, metrics);
    const int sx = paint.xReversed ? -1 : 1;
    const int sy = paint.yReversed ? -1 : 1;
    // After a deletion the taller of line and deleted character counts, so nothing of the
    // character is left: 18 and 20 give 20.
    const int height = std::max(metrics.height, inserted ? 0 : symbol.m_nHeight);
    DPoint e = where;
    if (inserted)
        --e;
    POINT at {};
    if (plan == Repaint::Cell) {
        // A typed character is drawn without erasing first, and a deleted one is only erased, as
        // nothing follows it on the line.
        if (inserted) {
            e.DrawTo(where, &paint);
        } else {
            where.ToXY(&at, paint.metricsMode, nullptr);
            Erase(paint, RECT { at.x, at.y, at.x + sx * symbol.m_nWidth, at.y + sy * height });
        }
        return;
    }
    // The line's text area, between the floats beside it, from the edit or the line's start.
    const int width = PaintWidth(paint);
    const int left
        = paint.wrapRect.left + sx * mark.GetLineLeftMargin(edited.line, width, edited.align, 1, 0, 0);
    const int right = paint.wrapRect.right - sx * mark.GetLineRightMargin(edited.line, 1, 0);
    // Only the y of this position goes into the band; its left edge comes from the margins or the
    // edit.
    start.ToXY(&at, paint.metricsMode, nullptr);
    DPoint from = *record.first;
    int x0 = left;
    // With any other alignment the text before the edit has moved too, so FromEdit falls back to
    // the whole line.
    if (plan == Repaint::FromEdit && edited.align == 0) {
        POINT edit {};
        DPoint place = inserted ? e : where;
        int lineStart = 1;
        place.ToXY(&edit, paint.metricsMode, &lineStart);
        x0 = edit.x;
        from = place;
    }
    const RECT band { x0, at.y, right, at.y + sy * height };
    // Restores the clip region on return, so it must be set up before the clipping below.
    gdi::ScopedSaveDC saved(paint.dc);
    // On a reversed axis the band's sides are swapped, so they are put in order first.
    IntersectClipRect(paint.dc, std::min(band.left, band.right), std::min(band.top, band.bottom),
        std::max(band.left, band.right), std::max(band.top, band.bottom));
    Erase(paint, band);
    from.DrawTo(*record.last, &paint);
}

} // namespace richtext
