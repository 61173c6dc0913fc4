// The reflow driver after an edit: re-layout in every view, the fast repaint of one line, pixels
// moved below a paragraph whose height changed, the content size with the scroll bars or the
// flow's resize events, the caret, and the redraw of the re-laid-out region.
#include <jvword32/DUpdateWord.h>

#include "PieceKinds.h"
#include "CurrentViewScope.h"
#include "FastRepaint.h"
#include "LineResume.h"
#include "PaintContext.h"
#include "ScrollBars.h"

#include <jvword32/DBox.h>
#include <jvword32/DHardBreak.h>
#include <jvword32/DPoint.h>
#include <jvword32/DWord.h>
#include <jvword32/DWordObject.h>

#include <pravane/gdi/Rects.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

using richtext::IsKind;

namespace {

// The largest scroll that still shows content: the smallest multiple of the step that reaches
// the content's end, 0 when the content fits.
int LargestScroll(int content, int page, int step)
{
    if (content <= page)
        return 0;
    step = std::max(step, 1);
    return (content - page + step - 1) / step * step;
}

// The line records of a paragraph as they are, to tell afterwards whether a re-layout moved
// words between its lines.
std::vector<DMetrics> LineMetrics(DHardBreak& mark)
{
    std::vector<DMetrics> lines;
    if (const DLineInfo* info = mark.GetCurrentLineInfo()) {
        lines.reserve(info->lines.size());
        for (const DLine& line : info->lines)
            lines.push_back(line.metrics);
    }
    return lines;
}

// Whether the widest paragraph of `flow`, unwrapped, is no longer `before` wide.
bool UnwrappedWidthChanged(DWord& flow, SIZE before)
{
    SIZE after {};
    flow.GetContentSize(&after, nullptr, 1);
    return after.cx != before.cx;
}

// Edits that reach past one run's text: no line of theirs is kept.
constexpr ACTION_FLAG kLayoutAroundEdit = ACTION_BREAK | ACTION_BOX | ACTION_WHOLE_FLOW | ACTION_INLINE_BOX
    | ACTION_SELECTION_REPLACED | ACTION_FULL_LAYOUT | ACTION_UNDO_REDO;

} // namespace

void DUpdateWord::Update(
    ACTION_FLAG flags, REDRAW_FLAG redraw, DPaint* paint, DPoint* where, DSymbol* symbol, int count)
{
    DWord* flow = m_pWord;
    if (flow->GetProcessorCount() == 0)
        return;
    const int current = flow->GetCurrentProcessorID();
    DWord* const caller = flow->m_caller;
    DWord* const parent = flow->m_parent;
    // The other views are laid out whole: the edit position means nothing to their lines.
    for (int id = 0; id < flow->GetProcessorCount(); ++id) {
        if (id == current)
            continue;
        const richtext::CurrentViewScope scope(*flow->GetProcessor(id));
        flow->m_caller = flow->GetMainPointer();
        if (caller == parent)
            flow->m_parent = flow->m_caller;
        richtext::PaintContext other(flow);
        UpdateX(flags, redraw & REDRAW_OTHERS, &other.paint, nullptr, symbol, count);
    }
    flow->m_caller = caller;
    flow->m_parent = parent;
    if (paint) {
        UpdateX(flags, redraw & REDRAW_CURRENT, paint, where, symbol, count);
        return;
    }
    richtext::PaintContext own(flow);
    UpdateX(flags, redraw & REDRAW_CURRENT, &own.paint, where, symbol, count);
}

int DUpdateWord::UpdateX(
    ACTION_FLAG flags, int redraw, DPaint* paint, DPoint* where, DSymbol* symbol, int count)
{
    DWord* flow = m_pWord;
    if (!paint || !paint->dc)
        return 1;
    if (paint->wrapRect.right == paint->wrapRect.left)
        redraw = 0;

    const int scrollable = flow->IsScrollable();
    const int focus = flow->IsFocusGained();
    DWord* main = flow->GetMainPointer();
    BORDER_TYPE border = flow->GetBorderType();
    if (!scrollable && main != flow && border == BORDER_NONE)
        border = BORDER_DOTTED;
    SIZE before {};
    SIZE beforeFull {};
    int extraFull = 0;
    flow->GetContentSize(&before, nullptr, 0);
    // The unwrapped size measures every paragraph; only the size events of a flow that does not
    // scroll read it.
    if (!scrollable)
        flow->GetContentSize(&beforeFull, &extraFull, 1);
    const int yScroll = flow->GetYScroll();

    // Absent: the whole flow is redrawn; empty: the re-laid-out region is.
    std::optional<RECT> region;
    bool fullRedraw = true;
    bool wrapped = false;
    const bool inserted = flags & ACTION_INSERT;
    const bool deleted = flags & ACTION_DELETE;

    bool fast = false;
    richtext::EditedLine edited;
    std::vector<DMetrics> linesBefore;
    int widthChange = 0;
    DHardBreak* mark = where ? where->GetHardBreak() : nullptr;
    if (mark && (mark->GetLinesCount() > 0 || (flags & ACTION_BREAK))) {
        if ((flags & ACTION_BOX) && inserted) {
            DPoint before = *where;
            --before;
            if (IsKind(before.GetPiece(), PIECE_BOX)
                && !(static_cast<DBox*>(before.GetPiece())->GetAlign(0) & 0x5))
                flags |= ACTION_INLINE_BOX;
        }
        const bool character = flags & (ACTION_CHARACTER | ACTION_INLINE_BOX);
        if (flags & (ACTION_BREAK | ACTION_UNDO_REDO)) {
            region = RECT {};
        } else if (character && (inserted || deleted)) {
            // Without a description of the character the paragraph is laid out and its region
            // redrawn like any other edit's.
            region = RECT {};
            const bool described = symbol && richtext::DescribeEditedLine(*where, *symbol, &edited);
            if (described && inserted) {
                fast = richtext::PlanTyped(*this, *paint, *where, *symbol, edited);
                if (fast) {
                    DPoint e = *where;
                    --e;
                    widthChange = e.GetWidth(*where, 0, paint->metricsMode, paint);
                }
            } else if (described && symbol->m_nWidth && symbol->m_nHeight) {
                fast = richtext::PlanDeleted(*this, *paint, *where, *symbol, edited);
                widthChange = -symbol->m_nWidth;
            }
            if (fast)
                linesBefore = LineMetrics(*edited.mark);
        } else if (flags & ACTION_BOX) {
            region = RECT {};
            if (!inserted && !deleted && (flags & (ACTION_BOX_WIDTH | ACTION_BOX_HEIGHT))
                && (flags & ACTION_BOX_LOG_SIZE)) {
                Wrap(flags, paint, where, count, 0);
                wrapped = true;
            }
        }
    }

    DPoint at = where ? *where : DPoint(flow->GetContext(), flow);
    if (where && where->GetPiece() && (where->GetPiece()->GetType() & PIECE_BREAK))
        --at;
    if (!wrapped) {
        // A character typed or deleted inside a run lays out only the lines it can move.
        std::optional<richtext::RunEdit> edit;
        if ((flags & ACTION_CHARACTER) && inserted != deleted && !(flags & kLayoutAroundEdit) && where)
            edit = richtext::RunEditAt(*where);
        m_edit = edit ? &*edit : nullptr;
        Wrap(flags, paint, (flags & ACTION_WHOLE_FLOW) || !where ? nullptr : &at, count, 0);
        m_edit = nullptr;
    }

    // The fast repaint holds when the paragraph kept its lines but for the edited one.
    if (fast
        && (m_wrap.m_nParagraphs != 1 || m_wrap.m_nNewHeight != m_wrap.m_nOldHeight
            || !richtext::LinesKeptButEdited(linesBefore, *edited.mark, edited.line, widthChange)))
        fast = false;
    if (fast) {
        fullRedraw = false;
        if (redraw) {
            richtext::RepaintEdited(*paint, *symbol, edited, inserted);
            flow->DrawBorder(paint->dc, paint->technology, border, nullptr);
        }
        // A line drawn alone lands where an unscrolled flow has it.
        if (!(deleted && flow->GetXScroll() > 0))
            redraw = 0;
    }

    if (fullRedraw && m_wrap.m_nNewHeight != m_wrap.m_nOldHeight && m_wrap.m_pFirst)
        MoveBelow(*paint);

    // The layout pass kept the stored size in step, or left it to be measured here.
    SIZE after {};
    int extra = 0;
    flow->GetContentSize(&after, &extra, 0);
    if (!scrollable) {
        if (!RaiseResizeEvents(flags, before, beforeFull, extraFull, after, extra)) {
            // The word object laid out the flow around it, this cell with it.
            if (focus && paint->technology != DT_METAFILE)
                flow->UpdateCaret(nullptr, (flags & ACTION_KEEP_CARET) || !redraw ? 0 : 1);
            return 0;
        }
    } else if (after.cx != before.cx || after.cy != before.cy) {
        UpdateScrollBars(after, after.cx != before.cx, after.cy != before.cy);
    }
    if (flow->GetYScroll() != yScroll)
        region.reset();

    if (focus && paint->technology != DT_METAFILE && !(flags & ACTION_QUIET))
        flow->UpdateCaret(nullptr, (flags & ACTION_KEEP_CARET) || !redraw ? 0 : 1);

    if (redraw) {
        if (region && gdi::IsEmpty(*region))
            region = ReLaidOutRegion(*paint, flags);
        flow->DrawWord(paint->dc, border, region ? &*region : nullptr, 1);
    }
    return 1;
}

void DUpdateWord::MoveBelow(DPaint& paint)
{
    DWord* flow = m_pWord;
    DPoint below = *m_wrap.m_pFirst;
    --below;
    for (int i = 0; i < m_wrap.m_nParagraphs; ++i) {
        if (!below.NextBreak())
            break;
    }
    if (IsKind(below.GetPiece(), PIECE_CLOSING))
        return;
    const HWND window = flow->GetWindow();
    if (window && flow->CanBlitScroll()) {
        DPoint after = below;
        ++after;
        POINT top {};
        after.ToXY(&top, paint.metricsMode, nullptr);
        RECT client {};
        GetClientRect(window, &client);
        const int shift = m_wrap.m_nNewHeight - m_wrap.m_nOldHeight;
        const LONG left = std::min(paint.wrapRect.left, paint.wrapRect.right);
        const LONG right = std::max(paint.wrapRect.left, paint.wrapRect.right);
        // What stood below the old paragraphs moves to below the new ones.
        const RECT source { left, top.y - shift, right, client.bottom };
        const RECT clip { left, std::min<LONG>(top.y, top.y - shift), right, client.bottom };
        ScrollWindow(window, 0, shift, &source, &clip);
        return;
    }
    // Without moving pixels the redraw reaches the end of the flow.
    below.GoToTail();
    *m_wrap.m_pLast = below;
}

bool DUpdateWord::RaiseResizeEvents(
    ACTION_FLAG flags, SIZE before, SIZE beforeFull, int extraFull, SIZE after, int extra)
{
    DWord* flow = m_pWord;
    int mask = flow->GetEventMask();
    const int held = mask;
    bool widthEvent = false;
    bool heightEvent = false;
    // The values tell this layout's change: one that left a measure alone leaves none pending.
    flow->SetXResizeValue(0);
    flow->SetYResizeValue(0);
    if ((flags & ACTION_NUMBERING) || after.cx != before.cx) {
        mask |= EVENT_WIDTH;
        widthEvent = (flags & ACTION_NUMBERING) || extra != extraFull || after.cx != beforeFull.cx;
        flow->SetXResizeValue(after.cx - beforeFull.cx);
    }
    if (after.cy != before.cy) {
        mask |= EVENT_HEIGHT;
        heightEvent = !(held & EVENT_HEIGHT);
        flow->SetYResizeValue(after.cy - beforeFull.cy);
    }
    if (flags & ACTION_QUIET)
        return true;
    // A cell's word object sizes itself to every change of the cell's content: its laid-out
    // width and height, and the unwrapped width the object's columns are solved from. The mask
    // keeps only the host from hearing of a height change twice. Only a cell that got exactly
    // the size it asked for goes on to tell the host.
    DWord* main = flow->GetMainPointer();
    if (main != flow && (widthEvent || after.cy != before.cy || UnwrappedWidthChanged(*flow, beforeFull))) {
        if (DWordObject* holder = main->FindWordObject(flow); holder && holder->Resize(flow))
            return false;
    }
    if (!(widthEvent || heightEvent))
        return true;
    flow->SetEventMask(mask);
    flow->DoEventAction(nullptr, UNDO_NONE, nullptr);
    return true;
}

void DUpdateWord::UpdateScrollBars(SIZE laidOut, bool width, bool height)
{
    DWord* flow = m_pWord;
    const SIZE content = richtext::ScrolledExtent(*flow, laidOut);
    RECT page {};
    flow->GetScrollRect(&page);
    if (page.left == page.right || page.top == page.bottom)
        return;
    const int pageWidth = std::abs(gdi::Width(page));
    const int pageHeight = std::abs(gdi::Height(page));
    const int step = flow->GetScrollLine();
    const HWND window = flow->GetWindow();
    if (width) {
        const int x = std::min(flow->GetXScroll(), LargestScroll(content.cx, pageWidth, step));
        flow->SetXScroll(x);
        if (flow->IsFocusGained() && window)
            richtext::SetContentScrollBar(window, SB_HORZ, pageWidth, content.cx, x);
    }
    if (height) {
        const int y = std::min(flow->GetYScroll(), LargestScroll(content.cy, pageHeight, step));
        flow->SetYScroll(y);
        if (flow->IsFocusGained() && window)
            richtext::SetContentScrollBar(window, SB_VERT, pageHeight, content.cy, y);
    }
}

RECT DUpdateWord::ReLaidOutRegion(DPaint& paint, ACTION_FLAG flags)
{
    RECT r {};
    if (!m_wrap.m_pFirst || !m_wrap.m_pLast)
        return paint.wrapRect;
    POINT top {};
    m_wrap.m_pFirst->ToXY(&top, paint.metricsMode, nullptr);
    DPoint last = *m_wrap.m_pLast;
    if (last.GetPiece() && (last.GetPiece()->GetType() & PIECE_BREAK))
        ++last;
    POINT bottom {};
    last.ToXY(&bottom, paint.metricsMode, nullptr);
    r.left = paint.wrapRect.left;
    r.right = paint.wrapRect.right + m_pWord->GetXScroll();
    r.top = top.y;
    r.bottom = bottom.y;
    if (IsKind(m_wrap.m_pLast->GetPiece(), PIECE_CLOSING)
        || ((flags & ACTION_BREAK) && (flags & ACTION_DELETE)))
        r.bottom = paint.yReversed ? std::min(paint.wrapRect.bottom, r.top)
                                   : std::max(paint.wrapRect.bottom, r.top);
    return r;
}
