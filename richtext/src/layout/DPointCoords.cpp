// Mapping positions to points of the flow's wrap rectangle and back, over the lines the reflow
// stored with each paragraph mark.
#include <jvword32/DPoint.h>

#include "AnsiPage.h"
#include "ParagraphMarks.h"
#include "FlowDC.h"
#include "ParagraphIndex.h"

#include <jvword32/DHardBreak.h>
#include <jvword32/DText.h>
#include <jvword32/DUpdateWord.h>
#include <jvword32/DWord.h>
#include <jvword32/TextHelpers.h>

#include <pravane/gdi/Rects.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

bool IsBreak(const DPoint& p)
{
    return p.GetPiece() && (p.GetPiece()->GetType() & PIECE_BREAK);
}

// The first position of a line that holds a character: past the mark or line break it opens with.
DPoint LineStart(const DLine& line)
{
    DPoint start = *line.first;
    if (IsBreak(start))
        ++start;
    return start;
}

// The widths of the characters a walk along a line passes, one at a time. A run measures a
// single-byte character the same wherever it stands, so each byte value is measured once per run
// and walk: a line of one long word costs its length in look-ups, not in measurements.
class CharacterWidths {
public:
    // Moves `at` and `ahead`, one character apart, on by one. Inside a run of a single-byte page
    // that is the next byte, as the positions' own steps find.
    void Step(DPoint& at, DPoint& ahead) const
    {
        DPiece* piece = at.GetPiece();
        if (!m_leadBytes && piece == ahead.GetPiece() && ahead.GetOffset() == at.GetOffset() + 1
            && IsPieceKind(piece->GetType(), PIECE_TEXT) && ahead.GetOffset() + 1 < piece->GetStrLength()) {
            at.SetOffset(ahead.GetOffset());
            ahead.SetOffset(ahead.GetOffset() + 1);
            return;
        }
        ++at;
        ++ahead;
    }

    int Of(const DPoint& at, const DPoint& ahead, int x, WP_METRICS_MODE mode)
    {
        DPiece* piece = at.GetPiece();
        const auto* run
            = IsPieceKind(piece->GetType(), PIECE_TEXT) ? static_cast<const DText*>(piece) : nullptr;
        if (!run || !run->GetString() || ahead.GetPiece() != piece || ahead.GetOffset() != at.GetOffset() + 1)
            return at.GetWidth(ahead, x, mode, nullptr);
        if (piece != m_run) {
            m_run = piece;
            m_widths.fill(-1);
        }
        int& width = m_widths[static_cast<unsigned char>(run->GetString()[at.GetOffset()])];
        if (width < 0)
            width = at.GetWidth(ahead, x, mode, nullptr);
        return width;
    }

    // Passes at once the characters of `at`'s run that stepping would pass one by one: those
    // whose widths sum to at most `room`, stopping before a character of no width (which ends the
    // walk) and before the run's last one (whose step leaves the run). The run keeps the running
    // sums, so a walk along a long line reads them instead of adding its characters each time.
    // Answers the width passed.
    int Skip(DPoint& at, DPoint& ahead, int room, int x, WP_METRICS_MODE mode)
    {
        DPiece* piece = at.GetPiece();
        if (m_leadBytes || room <= 0 || !IsPieceKind(piece->GetType(), PIECE_TEXT)
            || ahead.GetPiece() != piece || ahead.GetOffset() != at.GetOffset() + 1)
            return 0;
        auto* run = static_cast<DText*>(piece);
        const int from = at.GetOffset();
        const int last = run->GetStrLength() - 2; // the furthest offset a skip lands on
        if (!run->GetString() || from >= last)
            return 0;
        std::vector<int>& sums = run->CharacterSums();
        if (sums.empty())
            sums.push_back(0);
        // Sums up to `from`, then on while the room lasts.
        auto measured = [&] { return static_cast<int>(sums.size()) - 1; };
        DPoint one = at;
        DPoint next = at;
        while (measured() < last
            && (measured() <= from || sums.back() - sums[static_cast<size_t>(from)] <= room)) {
            one.SetOffset(measured());
            next.SetOffset(measured() + 1);
            const int width = Of(one, next, x, mode);
            // A measurement that had to build the run's table anew dropped the sums with it.
            if (sums.empty())
                return 0;
            if (width <= 0)
                break;
            sums.push_back(sums.back() + width);
        }
        if (measured() <= from)
            return 0;
        const auto begin = sums.begin() + from;
        const auto reach = std::upper_bound(begin, sums.begin() + measured() + 1, *begin + room);
        const int to = from + static_cast<int>(reach - begin) - 1;
        if (to <= from)
            return 0;
        at.SetOffset(to);
        ahead.SetOffset(to + 1);
        return sums[static_cast<size_t>(to)] - sums[static_cast<size_t>(from)];
    }

private:
    const bool m_leadBytes = richtext::AnsiPageHasLeadBytes();
    const DPiece* m_run = nullptr;
    std::array<int, 256> m_widths {};
};

int LineLeftMargin(DHardBreak* mark, int line, const RECT& wrap)
{
    return mark->GetLineLeftMargin(line, std::abs(gdi::Width(wrap)), mark->GetHAlign(0), 1, 1, 1);
}

// The justification space a justified line adds before `target`: one line space per blank run
// that ends at or before it.
int JustifyAdvance(DHardBreak* mark, int line, const DPoint& start, const DPoint& target)
{
    const int n = start.GetDistanceC(target);
    const int space = mark->GetLineJustifySpace(line);
    int advance = 0;
    DPoint walk = start;
    while (start.GetDistanceC(walk) < n) {
        const DPoint before = walk;
        walk.NonSeparatorEnd(1);
        const DPoint wordEnd = walk;
        walk.SeparatorEnd(1);
        if (walk != wordEnd && start.GetDistanceC(walk) <= n)
            advance += space;
        if (walk == before)
            break;
    }
    return advance;
}

// Lays the flow out in its current view, as the first hit test on an unlaid flow needs.
void LayOut(DWord* flow, WP_METRICS_MODE mode)
{
    const richtext::FlowDC dc(flow);
    DPaint paint;
    paint.dc = dc.Get();
    paint.deviceTextOutput = flow->IsTextOutMode();
    paint.metricsMode = mode;
    flow->GetWrapRect(&paint.wrapRect);
    paint.flow = flow;
    flow->GetUpdate()->Wrap(ACTION_FULL_LAYOUT, &paint, nullptr, 1, 0);
}

bool IsClosing(const DPoint& p)
{
    return p.GetPiece() && IsPieceKind(p.GetPiece()->GetType(), PIECE_CLOSING);
}

bool IsMark(const DPoint& p)
{
    return p.GetPiece() && IsPieceKind(p.GetPiece()->GetType(), PIECE_PARAGRAPH);
}

int VerticalSign(DWord* flow)
{
    RECT wrap {};
    flow->GetWrapRect(&wrap);
    return Sign(gdi::Height(wrap));
}

// The mark of the paragraph before the one `mark` (the mark of `p`'s paragraph) opens, or null.
DHardBreak* MarkBefore(DPoint p, const DHardBreak* mark)
{
    while (p.GetPiece() != mark) {
        if (!p.PrevBreak())
            return nullptr;
    }
    if (!p.PrevBreak() || !IsMark(p))
        return nullptr;
    return static_cast<DHardBreak*>(p.GetPiece());
}

// The mark of the paragraph after `p`'s, or null at the end of the flow.
DHardBreak* MarkAfter(DPoint p)
{
    if (IsMark(p))
        --p;
    if (!p.NextBreak() || IsClosing(p) || !IsMark(p))
        return nullptr;
    return static_cast<DHardBreak*>(p.GetPiece());
}

struct ParagraphTop {
    int above = 0; // the heights of the paragraphs above
    bool first = true; // none is
};

// Sums the paragraphs from the flow's head down to `mark`, as the flow lays them out.
ParagraphTop TopFromHead(DPoint walk, const DHardBreak* mark)
{
    ParagraphTop top;
    walk.GoToHead();
    while (walk.GetPiece() != mark && IsMark(walk)) {
        auto* above = static_cast<DHardBreak*>(walk.GetPiece());
        top.above += above->GetHeightOfLines(-1) + above->GetClearOffset();
        if (!walk.NextBreak())
            break;
        top.first = false;
    }
    return top;
}

// Floats placed in a paragraph reach into those below it, which then start with them on their
// side stacks or clear them with an offset. A point in a paragraph that has neither can be on no
// box of a paragraph above it; this is the nearest such paragraph at or above `ordinal`.
int FirstWithBoxesReaching(const richtext::ParagraphIndex& tops, int ordinal)
{
    while (ordinal > 0) {
        const DHardBreak* mark = tops.MarkAt(ordinal);
        const DLineInfo* info = mark->GetCurrentLineInfo();
        if (info && info->leftFloats.empty() && info->rightFloats.empty() && mark->GetClearOffset() == 0)
            break;
        --ordinal;
    }
    return ordinal;
}

} // namespace

void DPoint::ToXY(POINT* out, WP_METRICS_MODE mode, int* lineStart) const
{
    *out = POINT { 0, 0 };
    DHardBreak* mark = GetHardBreak();
    DLinePos pos {};
    if (!mark || !mark->PointToLinePos(*this, &pos) || pos.line < 0)
        return;
    const bool atEndOfPrevious = lineStart && *lineStart == 0 && pos.line > 0 && pos.offset == 0;
    if (atEndOfPrevious)
        --pos.line;
    else if (lineStart)
        *lineStart = 1;

    RECT wrap {};
    m_flow->GetWrapRect(&wrap, 1);
    const int sx = Sign(gdi::Width(wrap));
    const int sy = Sign(gdi::Height(wrap));

    const richtext::ParagraphIndex& tops = m_flow->GetUpdate()->GetParagraphTops();
    const int ordinal = tops.OrdinalOf(*mark);
    const ParagraphTop top
        = ordinal >= 0 ? ParagraphTop { tops.TopOf(ordinal), ordinal == 0 } : TopFromHead(*this, mark);
    int down = top.above;
    // The first paragraph of the flow starts at the top whatever its clear offset.
    if (!top.first)
        down += mark->GetClearOffset();
    down += mark->GetHeightOfLines(pos.line);
    down += mark->GetLineLeading(pos.line, down > 0);
    out->y = wrap.top + sy * down;

    DLine line;
    if (!mark->GetLine(pos.line, &line) || !line.first)
        return;
    const DPoint start = LineStart(line);
    int along = LineLeftMargin(mark, pos.line, wrap);
    if (atEndOfPrevious) {
        along += mark->GetLineWidth(pos.line, 0);
    } else if (start < *this) { // not on the mark or break that opens the line
        DMetrics range;
        start.GetMetrics(*this, 0, &range, mode, nullptr);
        along += range.width;
        if (mark->GetHAlign(0) == richtext::kJustifiedAlign)
            along += JustifyAdvance(mark, pos.line, start, *this);
    }
    out->x = wrap.left + sx * along;
}

int DPoint::FromXY(
    POINT* point, WP_METRICS_MODE mode, int* lineStart, int testObjects, WP_POINT_CORRECTION correction)
{
    RECT wrap {};
    m_flow->GetWrapRect(&wrap, 1);
    // Mirror the point inside a rectangle that runs backwards, so coordinates grow from here on.
    const int x = wrap.right < wrap.left ? wrap.left + wrap.right - point->x : point->x;
    const int y = wrap.bottom < wrap.top ? wrap.top + wrap.bottom - point->y : point->y;
    const int leftEdge = std::min(wrap.left, wrap.right);
    int top = std::min(wrap.top, wrap.bottom);

    GoToHead();
    if (!IsMark(*this))
        return 0;
    auto* mark = static_cast<DHardBreak*>(m_piece);
    if (mark->GetLinesCount() == 0) {
        LayOut(m_flow, mode);
        if (mark->GetLinesCount() == 0)
            return 0;
    }
    if (lineStart)
        *lineStart = 1;
    richtext::ParagraphIndex& tops = m_flow->GetUpdate()->GetParagraphTops();
    if (tops.Count() == 0 || tops.MarkAt(0) != mark)
        return 0;

    // The paragraph under the point: past those whose bottoms lie at or above it. Below them
    // all, the closing mark's line takes the point when it has one, else the last line of the
    // last paragraph.
    const int count = tops.Count();
    const bool belowTop = y > top;
    int target = 0;
    bool lastLine = false;
    if (belowTop) {
        const int passed = tops.CountEndingAbove(y - top);
        if (tops.EndsAtClosingMark() && count >= 2 && passed >= count - 1) {
            target = count - 1;
            if (tops.MarkAt(target)->GetLinesCount() == 0) {
                --target;
                lastLine = true;
            }
        } else if (passed >= count) {
            target = count - 1;
            lastLine = true;
        } else {
            target = passed;
        }
    }

    // A box takes the point first: one of this paragraph's, or of those above whose floats
    // reach down to it.
    if (testObjects) {
        for (int i = FirstWithBoxesReaching(tops, target); i <= target; ++i) {
            DHardBreak* above = tops.MarkAt(i);
            DPoint at = *this;
            above->GetContextLocation(at);
            if (above->IsInsideObject(&at, POINT { x, y }, leftEdge + LineLeftMargin(above, 0, wrap),
                    top + tops.TopOf(i) + above->GetClearOffset(), mode, above->GetHAlign(0), &wrap)) {
                *this = at;
                return 1;
            }
        }
    }
    mark = tops.MarkAt(target);
    mark->GetContextLocation(*this);
    top += tops.TopOf(target);

    // Then the line of the paragraph under the point. The stored paragraph height may exceed
    // the sum of its lines; a point in the difference takes the last line.
    int line = 0;
    if (lastLine) {
        line = mark->GetLinesCount() - 1;
    } else if (belowTop && !IsClosing(*this)) {
        top += mark->GetClearOffset();
        line = std::max(mark->LineAtDepth(y - top), 0);
    }

    DLine hit;
    if (!mark->GetLine(line, &hit) || !hit.first)
        return 0;
    *this = LineStart(hit);
    int x0 = leftEdge + LineLeftMargin(mark, line, wrap);
    const int lineWidth = mark->GetLineWidth(line, 0);
    DPoint ahead = *this;
    ++ahead;
    CharacterWidths widths;
    auto widthHere = [&] { return IsBreak(*this) ? 0 : widths.Of(*this, ahead, x0 - leftEdge, mode); };
    // The position after a wrapped line's last character is the next line's start, so a point
    // right of the line stops before that character; a line that ends at a break can be passed
    // to its end.
    const bool endsAtBreak = hit.last && IsBreak(*hit.last);
    auto fits = [&](int passed) { return passed < lineWidth || (endsAtBreak && passed == lineWidth); };
    int passed = 0;
    auto pass = [&](int width) {
        x0 += width;
        passed += width;
        if (lineStart && width > 0)
            *lineStart = 0;
    };
    // What the line's width still lets pass, as `fits` says.
    auto room = [&] { return std::min(x - x0, (endsAtBreak ? lineWidth : lineWidth - 1) - passed); };
    pass(widths.Skip(*this, ahead, room(), x0 - leftEdge, mode));
    int w = widthHere();
    // Pass every character whose right edge lies at or left of the point, within the line.
    while (w != 0 && x0 + w <= x && fits(passed + w)) {
        pass(w);
        widths.Step(*this, ahead);
        if (lineStart)
            *lineStart = 0;
        pass(widths.Skip(*this, ahead, room(), x0 - leftEdge, mode));
        w = widthHere();
    }
    if (correction == WP_POINT_NEAREST) {
        const int half = w >> 1;
        if (half > 0 && x0 + half < x)
            ++*this;
    } else if (correction == WP_POINT_AFTER) {
        ++*this;
    }
    return 0;
}

// The vertical moves aim at the middle of the line above or below and keep the position's x.

int DPoint::VisualLineUp(DHardBreak* mark, int line)
{
    int dy = mark->GetLineLeading(line, 1);
    POINT p {};
    ToXY(&p, WP_METRICS_LAZY, nullptr);
    if (line == 0) {
        dy += mark->GetClearOffset();
        mark = MarkBefore(*this, mark);
        if (!mark || mark->GetLinesCount() == 0)
            return 0;
        line = mark->GetLinesCount() - 1;
    } else {
        --line;
    }
    dy += (mark->GetLineFullHeight(line, 1) >> 1) - (mark->GetLineLeading(line, 1) >> 1);
    p.y -= VerticalSign(m_flow) * dy;
    FromXY(&p, WP_METRICS_LAZY, nullptr, WP_POINT_NEAREST);
    return 1;
}

int DPoint::VisualLineDown(DHardBreak* mark, int line)
{
    int dy = mark->GetLineFullHeight(line, 1) - mark->GetLineLeading(line, 1);
    POINT p {};
    ToXY(&p, WP_METRICS_LAZY, nullptr);
    if (line == mark->GetLinesCount() - 1) {
        mark = MarkAfter(*this);
        if (!mark || mark->GetLinesCount() == 0)
            return 0;
        line = 0;
    } else {
        ++line;
    }
    dy += mark->GetLineFullHeight(line, 1) >> 1;
    p.y += VerticalSign(m_flow) * dy;
    FromXY(&p, WP_METRICS_LAZY, nullptr, WP_POINT_NEAREST);
    return 1;
}
