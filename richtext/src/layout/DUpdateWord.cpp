// The reflow driver's layout pass: where a layout starts, the paragraphs it covers and how far
// changed floats carry it; and the numbering of numbered paragraphs by list level.
#include <jvword32/DUpdateWord.h>

#include "PieceKinds.h"
#include "LineBreaker.h"
#include "LineResume.h"
#include "ParagraphIndex.h"
#include "WidthTally.h"
#include "ShownSelection.h"

#include <jvword32/DContext.h>
#include <jvword32/DHardBreak.h>
#include <jvword32/DListMarkers.h>
#include <jvword32/DPoint.h>
#include <jvword32/DWord.h>

#include <algorithm>
#include <climits>

using richtext::IsKind;

namespace {

// The paragraph mark at `p`, or null at the closing mark or elsewhere.
DHardBreak* ParagraphAt(const DPoint& p)
{
    DPiece* piece = p.GetPiece();
    if (!IsKind(piece, PIECE_PARAGRAPH) || IsKind(piece, PIECE_CLOSING))
        return nullptr;
    return static_cast<DHardBreak*>(piece);
}

// Where a paragraph's count starts: its number's start value, 1 without one, 0 unnumbered.
int StartValue(const DHardBreak& mark)
{
    const DNumber* number = mark.GetNumber();
    if (!number)
        return 0;
    return number->GetStart() ? number->GetStart() : 1;
}

int Style(const DHardBreak& mark)
{
    return mark.GetNumber() ? mark.GetNumber()->GetFormat() : 0;
}

// Raises the widest wrapped and unwrapped widths and the largest last-line offset seen so far
// to those of `mark`'s lines, as the content size measures them.
template <class Paragraph>
void Widen(DHardBreak& mark, int* width, int* fullWidth, int* allowance, std::vector<Paragraph>& each)
{
    const int align = mark.GetHAlign(0);
    const DLineInfo* info = mark.GetCurrentLineInfo();
    const Paragraph paragraph { mark.GetWidthOfLines(align, -1, 0), mark.GetTotalWidth(align),
        info ? info->lastLineOffset : 0 };
    *width = std::max(*width, paragraph.width);
    *fullWidth = std::max(*fullWidth, paragraph.fullWidth);
    *allowance = std::max(*allowance, paragraph.allowance);
    each.push_back(paragraph);
}

LONG FloatDepth(const DHardBreak& mark)
{
    const DLineInfo* info = mark.GetCurrentLineInfo();
    return info ? info->GetFloatDepth() : 0;
}

// A replayed action that moved marks says so with ACTION_BREAK.
constexpr ACTION_FLAG kMarksMayChange
    = ACTION_BREAK | ACTION_WHOLE_FLOW | ACTION_SELECTION_REPLACED | ACTION_FULL_LAYOUT;

// A selection replaced may have taken list items with it, so the items after count anew.
constexpr ACTION_FLAG kNumberingMayChange = ACTION_WHOLE_FLOW | ACTION_NUMBERING | ACTION_BULLET_PARAGRAPH
    | ACTION_NUMBER_PARAGRAPH | ACTION_SELECTION_REPLACED;

} // namespace

void DWrap::Reset()
{
    m_pFirst.reset();
    m_pLast.reset();
    m_nParagraphs = m_nOldHeight = m_nNewHeight = 0;
}

DUpdateWord::DUpdateWord(DWord* flow)
    : m_pWord(flow)
{
}

DUpdateWord::~DUpdateWord() = default;

int DUpdateWord::NeedToUpdate() const
{
    if (!m_bWrapValid)
        return 1;
    DPoint head(m_pWord->GetContext(), m_pWord);
    head.GoToHead();
    if (!IsKind(head.GetPiece(), PIECE_PARAGRAPH) && !head.NextBreak())
        return 0;
    const auto* mark = static_cast<DHardBreak*>(head.GetPiece());
    return mark->GetLineInfoCount() < m_pWord->GetCurrentProcessorID() + 1;
}

void DUpdateWord::ResetWrap()
{
    m_wrap.Reset();
    m_bWrapValid = 0;
    ForgetParagraphTops();
}

richtext::ParagraphIndex& DUpdateWord::GetParagraphTops()
{
    const auto view = static_cast<size_t>(std::max(m_pWord->GetCurrentProcessorID(), 0));
    if (m_tops.size() <= view)
        m_tops.resize(view + 1);
    if (!m_tops[view])
        m_tops[view] = std::make_unique<richtext::ParagraphIndex>();
    richtext::ParagraphIndex& tops = *m_tops[view];
    if (!tops.IsCurrent(m_nTopGeneration))
        tops.Build(*m_pWord, m_nTopGeneration);
    tops.MarkRead();
    return tops;
}

richtext::ParagraphIndex* DUpdateWord::HeldParagraphTops() const
{
    const auto view = static_cast<size_t>(std::max(m_pWord->GetCurrentProcessorID(), 0));
    if (view >= m_tops.size() || !m_tops[view] || !m_tops[view]->IsCurrent(m_nTopGeneration))
        return nullptr;
    return m_tops[view].get();
}

void DUpdateWord::KeepWidths(int full, std::unique_ptr<richtext::WidthTally> widths)
{
    const auto at = static_cast<size_t>(std::max(m_pWord->GetCurrentProcessorID(), 0)) * 2 + (full ? 1 : 0);
    if (m_widths.size() <= at)
        m_widths.resize(at + 1);
    m_widths[at] = std::move(widths);
}

void DUpdateWord::ForgetWidths()
{
    m_widths.clear();
}

void DUpdateWord::ParagraphTopsGain(const DPoint& at)
{
    richtext::ParagraphIndex* tops = HeldParagraphTops();
    ForgetParagraphTops();
    if (tops)
        tops->Insert(at, m_nTopGeneration);
}

void DUpdateWord::ParagraphTopsLose(const DHardBreak& mark)
{
    richtext::ParagraphIndex* tops = HeldParagraphTops();
    ForgetParagraphTops();
    if (tops)
        tops->Remove(mark, m_nTopGeneration);
}

void DUpdateWord::Wrap(ACTION_FLAG flags, DPaint* paint, DPoint* from, int count, int)
{
    if (!paint)
        return;
    DPoint start = from ? *from : m_pWord->GetCaretPosition();
    if (!from) {
        start.GoToHead();
        count = INT_MAX;
    }
    // A new mark splits a paragraph: the one before it is laid out again too.
    if ((flags & ACTION_BREAK) && (flags & ACTION_INSERT)) {
        start -= 2;
        if (count != INT_MAX)
            ++count;
    }
    if (start.GetPiece() && start.GetPiece()->GetType() == 0)
        ++start;
    if (!IsKind(start.GetPiece(), PIECE_PARAGRAPH) && !start.PrevBreak() && !start.NextBreak())
        return;
    auto* mark = static_cast<DHardBreak*>(start.GetPiece());
    // The whole flow laid out (a flow opened) is numbered whole, whatever its first paragraph:
    // the counters it was stored with need not be those its lists count to.
    if (!from || (flags & kNumberingMayChange) || mark->GetNumber()) {
        int changed = 0;
        UpdateNumbering(start, 0, 0, &changed);
        if (count != INT_MAX)
            count = std::max(count, changed);
    }

    m_wrap.m_pFirst = std::make_unique<DPoint>(start);
    ++*m_wrap.m_pFirst;
    m_wrap.m_nParagraphs = m_wrap.m_nOldHeight = m_wrap.m_nNewHeight = 0;
    const int view = m_pWord->GetCurrentProcessorID();
    mark->GrowLineInfoHolder(view + 1);
    richtext::FloatStacks floats;
    mark->GetAlignStruct(floats.left, floats.right, &floats.leftWidth, &floats.rightWidth, 1);

    // A layout of some paragraphs sets their heights in the view's paragraph tops, which marks
    // coming and going kept in step; a layout of the whole flow leaves them to be found again.
    const bool partial = from && !(flags & kMarksMayChange);
    const bool keepsTops = from && !(flags & (ACTION_WHOLE_FLOW | ACTION_FULL_LAYOUT));
    // A new mark came with no lines, so the paragraphs laid out from the one it split hold every
    // change of height: the content size follows from theirs as after an edit inside them.
    const bool sizeFollows = partial
        || (from && (flags & ACTION_BREAK) && (flags & ACTION_INSERT)
            && !(flags & (kMarksMayChange & ~ACTION_BREAK)) && !(flags & ACTION_DELETE));
    richtext::ParagraphIndex* tops = keepsTops ? HeldParagraphTops() : nullptr;
    bool topsHold = true;

    // Past the paragraphs asked for, the layout goes on while the floats leaving a paragraph
    // differ from those its successor was laid out with.
    bool converged = false;
    bool first = true;
    bool reachedEnd = true;
    bool floatsBelowHeld = true;
    LaidOutSizes sizes;
    richtext::NewLines made;
    DPoint at = start;
    while (!IsKind(mark, PIECE_CLOSING) && (count-- > 0 || !converged)) {
        ++m_wrap.m_nParagraphs;
        m_wrap.m_nOldHeight += mark->GetHeightOfLines(-1) + mark->GetClearOffset();
        Widen(*mark, &sizes.oldWidth, &sizes.oldFullWidth, &sizes.oldAllowance, sizes.before);
        const DPoint next = richtext::BreakParagraph(
            *paint, *mark, at, floats, first, first && partial ? m_edit : nullptr, first ? &made : nullptr);
        first = false;
        const int height = mark->GetHeightOfLines(-1) + mark->GetClearOffset();
        m_wrap.m_nNewHeight += height;
        if (tops && !tops->SetHeight(*mark, height))
            topsHold = false;
        Widen(*mark, &sizes.newWidth, &sizes.newFullWidth, &sizes.newAllowance, sizes.after);
        if (!IsKind(next.GetPiece(), PIECE_PARAGRAPH))
            break;
        at = next;
        mark = static_cast<DHardBreak*>(next.GetPiece());
        mark->GrowLineInfoHolder(view + 1);
        const LONG depthBefore = FloatDepth(*mark);
        if (!mark->AlignStructsAreEqual(static_cast<int>(floats.left.size()),
                static_cast<int>(floats.right.size()), floats.left.data(), floats.right.data())) {
            mark->SetAlignStruct(floats.left, floats.right);
            converged = false;
        } else if (count <= 0) {
            converged = true;
        }
        reachedEnd = IsKind(mark, PIECE_CLOSING);
        if (reachedEnd && FloatDepth(*mark) != depthBefore)
            floatsBelowHeld = false;
    }
    m_wrap.m_pLast = std::make_unique<DPoint>(at);
    // A paragraph that kept its height and the lines around those it made anew is redrawn over
    // those alone; a shown selection may reach other lines with the text that moved under it.
    if (m_wrap.m_nParagraphs == 1 && m_wrap.m_nNewHeight == m_wrap.m_nOldHeight
        && !richtext::ShowsSelection(*m_pWord, *paint))
        NarrowToNewLines(*static_cast<DHardBreak*>(start.GetPiece()), made);
    m_bWrapValid = 1;
    // A layout of some paragraphs settles the size of the others when no mark went and the
    // floats reaching below the last paragraph, which the size counts, reach as far as before.
    KeepContentSize(sizes, sizeFollows && floatsBelowHeld);
    if (!keepsTops || !topsHold)
        ForgetParagraphTops();
}

void DUpdateWord::NarrowToNewLines(DHardBreak& mark, const richtext::NewLines& made)
{
    const DLineInfo* info = mark.GetCurrentLineInfo();
    if (!info || made.first < 0 || made.end > info->GetLineCount() || made.first >= made.end)
        return;
    const auto& lines = info->lines;
    if (made.first > 0 && lines[static_cast<size_t>(made.first)].first)
        *m_wrap.m_pFirst = *lines[static_cast<size_t>(made.first)].first;
    if (made.end < info->GetLineCount() && lines[static_cast<size_t>(made.end)].first)
        *m_wrap.m_pLast = *lines[static_cast<size_t>(made.end)].first;
}

int DUpdateWord::UpdateNumbering(DPoint& from, int skip, int level, int* changed)
{
    int ignored = 0;
    if (!changed)
        changed = &ignored;
    DPoint p = from;
    p.GoToHead();
    if (!IsKind(p.GetPiece(), PIECE_PARAGRAPH) && !p.NextBreak())
        return 0;
    for (int i = 0; i < skip; ++i) {
        if (!ParagraphAt(p) || !p.NextBreak())
            return 0;
    }
    if (!ParagraphAt(p))
        return 0;
    // The run takes the level of its first paragraph in a list; paragraphs of no list between
    // (headings, text) are passed over whatever their level: they neither end nor restart it.
    int runLevel = -1;
    int style = 0;
    int counter = 0;
    int index = skip;
    for (DHardBreak* mark; (mark = ParagraphAt(p));) {
        if (mark->GetBullet() || mark->GetNumber()) {
            const int own = mark->GetListLevel();
            if (own > runLevel && runLevel >= 0) {
                const int end = UpdateNumbering(from, index, level + 1, changed);
                for (; index < end && p.NextBreak(); ++index) { }
                continue;
            }
            if (own < runLevel && level > 0)
                return index;
            // The outermost walk goes on at a lower level as a new run.
            if (own != runLevel || mark->GetBullet() || Style(*mark) != style) {
                counter = StartValue(*mark);
                style = Style(*mark);
            }
            runLevel = own;
            if (DNumber* number = mark->GetNumber()) {
                if (number->GetStart())
                    counter = number->GetStart();
                if (number->GetCounter() != counter)
                    ++*changed;
                number->SetCounter(counter);
                number->IncrementNumber(mark, &counter);
            }
        }
        DPoint step = p;
        ++step;
        if (step != p && IsKind(step.GetPiece(), PIECE_PARAGRAPH))
            ++*changed; // an empty paragraph
        if (!p.NextBreak())
            break;
        ++index;
    }
    return index;
}
