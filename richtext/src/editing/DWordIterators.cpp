// The host's iterators: a function of its own called for every piece of a type mask in the whole
// flow, the selection, the caret's paragraph or a section, the set forms under one undo action.
#include <jvword32/DWord.h>

#include "FlowDC.h"
#include "PaintContext.h"
#include "ParagraphMarks.h"

#include <jvword32/DHardBreak.h>
#include <jvword32/DPoint.h>
#include <jvword32/DSelect.h>
#include <jvword32/DUndo.h>
#include <jvword32/StringIds.h>
#include <jvword32/TextHelpers.h>

#include <optional>
#include <utility>

namespace {

using richtext::MarkAt;
using Range = std::pair<DPoint, DPoint>;

Range WholeFlow(const DPoint& caret)
{
    Range range { caret, caret };
    range.first.GoToHead();
    range.second.GoToTail();
    return range;
}

// The selection in order, or the caret to itself without one.
Range Selection(DWord& flow)
{
    DSelect& select = flow.GetSelect();
    if (select.IsSelected() && select.Normalize())
        return { *select.GetFirstPoint(), *select.GetLastPoint() };
    return { flow.GetCaretPosition(), flow.GetCaretPosition() };
}

// The caret's paragraph: from its mark to the next mark (or the tail). A caret standing on a mark
// is at the end of the paragraph before it: the get form then finds an empty range, the set form
// (`backOnce`) the paragraph that ends there. Empty ranges come back as nothing.
std::optional<Range> Paragraph(const DPoint& caret, bool backOnce)
{
    Range range { caret, caret };
    auto& [start, end] = range;
    if (!MarkAt(end) && !end.NextBreak())
        end.GoToTail();
    if (backOnce)
        start.PrevBreak();
    while (!MarkAt(start) && start.PrevBreak()) { }
    if (start == end)
        return std::nullopt;
    // Past its own mark the walk takes that mark as the paragraph's, not the one before.
    if (MarkAt(start))
        start.NextPieceHome(0);
    return range;
}

// Section `section` (0: the caret's): from just past its first mark to the next section's first
// mark, or the tail. A number no mark carries gives nothing: the search ends at the tail.
std::optional<Range> Section(const DPoint& caret, int section)
{
    DPoint at = caret;
    if (section != 0) {
        at.GoToHead();
        for (;;) {
            const DHardBreak* mark = MarkAt(at);
            if (mark && !IsPieceKind(mark->GetType(), PIECE_CLOSING) && mark->GetSectionNumber() == section)
                break;
            if (!at.NextBreak())
                return std::nullopt;
        }
        at.NextPieceHome(0);
    } else {
        const DHardBreak* mark = at.GetHardBreak();
        section = mark ? mark->GetSectionNumber() : 0;
    }
    Range range { at, at };
    auto& [start, end] = range;
    start.StartOfSection();
    if (MarkAt(start))
        start.NextPieceHome(0);
    end = start;
    while (!MarkAt(end) || MarkAt(end)->GetSectionNumber() == section) {
        if (!end.NextBreak()) {
            end.GoToTail();
            break;
        }
    }
    return range;
}

void Visit(std::optional<Range> range, int mask, DWord::GetFunc each, void* data)
{
    if (range)
        range->first.GetForEachTo(range->second, mask, each, data);
}

// Walks the range under an action of its own; a non-zero redraw lays the flow out again.
void Change(DWord& flow, std::optional<Range> range, UINT name, int mask, DWord::SetFunc each, void* data,
    int redraw, UNDO_MODE mode, void** out)
{
    if (!range)
        return;
    DUndoState scope(mode, out, richtext::LoadEngineString(name).c_str(), &flow.GetCaretPosition());
    range->first.SetForEachTo(range->second, mask, each, data, scope.GetMode(), scope.GetHolder());
    scope.Exit(&flow, 1);
    if (redraw)
        flow.Update(ACTION_FULL_LAYOUT, REDRAW_ALL, nullptr, nullptr, nullptr, 1);
}

} // namespace

void DWord::GetForEach(int mask, GetFunc each, void* data)
{
    Visit(WholeFlow(*m_caret), mask, each, data);
}

void DWord::SetForEach(int mask, SetFunc each, void* data, int redraw, UNDO_MODE mode, void** out)
{
    richtext::FlowDC dc(this);
    Change(*this, WholeFlow(*m_caret), IDS_ACTION_GLOBAL_CHANGES, mask, each, data, redraw, mode, out);
}

void DWord::GetForSelected(int mask, GetFunc each, void* data)
{
    Visit(Selection(*this), mask, each, data);
}

void DWord::SetForSelected(int mask, SetFunc each, void* data, int redraw, UNDO_MODE mode, void** out)
{
    richtext::PaintContext context(this);
    Change(*this, Selection(*this), IDS_ACTION_CHANGES_IN_SELECTED, mask, each, data, redraw, mode, out);
    m_select->Correct();
}

void DWord::GetForParagraph(int mask, GetFunc each, void* data)
{
    Visit(Paragraph(*m_caret, false), mask, each, data);
}

void DWord::SetForParagraph(int mask, SetFunc each, void* data, int redraw, UNDO_MODE mode, void** out)
{
    richtext::FlowDC dc(this);
    Change(*this, Paragraph(*m_caret, true), IDS_ACTION_CHANGES_IN_PARAGRAPH, mask, each, data, redraw, mode,
        out);
}

void DWord::GetForSection(int mask, GetFunc each, void* data, int section)
{
    Visit(Section(*m_caret, section), mask, each, data);
}

void DWord::SetForSection(
    int mask, SetFunc each, void* data, int section, int redraw, UNDO_MODE mode, void** out)
{
    richtext::FlowDC dc(this);
    Change(*this, Section(*m_caret, section), IDS_ACTION_CHANGES_IN_SECTION, mask, each, data, redraw, mode,
        out);
}
