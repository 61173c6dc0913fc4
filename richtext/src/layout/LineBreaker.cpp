// Breaking one paragraph into lines: separator runs, words and boxes are placed one by one;
// floating boxes go on the side stacks, block boxes take lines of their own, inline boxes set
// their baseline offset by their alignment, and a word too wide for an empty line is cut when
// the flow asks for it.
#include "LineBreaker.h"
#include "PieceKinds.h"
#include "LineResume.h"

#include <jvword32/DBox.h>
#include <jvword32/DHardBreak.h>
#include <jvword32/DListMarkers.h>
#include <jvword32/DWord.h>

#include <pravane/gdi/Rects.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

namespace richtext {

using richtext::IsKind;

namespace {

bool IsRightFloat(BOX_ALIGN align)
{
    return (align & 0x21) == 0x21;
}

struct TextMetrics {
    int ascent = 0;
    int descent = 0;
    int leading = 0;
};

class ParagraphLayout {
public:
    ParagraphLayout(DPaint& paint, DHardBreak& mark, DLineInfo& info, FloatStacks& floats)
        : m_paint(paint)
        , m_mark(mark)
        , m_info(info)
        , m_floats(floats)
        , m_flow(mark.GetWord())
        , m_p(nullptr, nullptr)
        , m_wordStart(nullptr, nullptr)
    {
    }

    DPoint Run(const DPoint& at, bool firstOfLayout, const RunEdit* edit);
    const NewLines& Made() const { return m_made; }

private:
    // After an edit, starts among the old lines; false to lay out from the paragraph's head.
    bool Resume(const DPoint& at, const RunEdit& edit);
    // Takes the old lines from the next line on when it starts where they did.
    bool Rejoin();
    void Clear(bool firstOfLayout);
    void StartLine(const DPoint& first);
    void CloseLine(bool lastLine);
    bool AtParagraphEnd() const { return !m_p.GetPiece() || IsKind(m_p.GetPiece(), PIECE_PARAGRAPH); }
    bool TakeSeparators();
    void TakeItem();
    void PlaceFloat(DBox& box, BOX_ALIGN align);
    bool Cut(DPoint& end, DMetrics& metrics);
    void PlaceText(const DMetrics& metrics);
    void PlaceBox(DBox& box, const DMetrics& metrics, BOX_ALIGN align);
    int Indents() const { return m_leftIndent + m_rightIndent; }
    int Width() const { return std::abs(gdi::Width(m_paint.wrapRect)); }
    int Measure(const DPoint& from, const DPoint& to) const
    {
        return from.GetWidth(to, m_x, m_paint.metricsMode, &m_paint);
    }

    DPaint& m_paint;
    DHardBreak& m_mark;
    DLineInfo& m_info;
    FloatStacks& m_floats;
    DWord* m_flow;
    DPoint m_p; // the scan
    DPoint m_wordStart; // where the item being examined starts
    TextMetrics m_markText; // of the paragraph's own font
    int m_rightIndent = 0;
    int m_leftFloatPos = 0; // where the next float stands, from its edge
    int m_rightFloatPos = 0;
    int m_widest = 0;
    std::optional<OldLines> m_old; // while a layout after an edit may still rejoin them
    bool m_rejoined = false;
    NewLines m_made;

    // The line being built.
    DLine m_line;
    int m_lineIndex = 0;
    int m_leftIndent = 0;
    int m_available = 0;
    int m_x = 0;
    int m_widestOnLine = 0;
    int m_height = 0;
    int m_ascent = 0;
    int m_leading = 0;
    TextMetrics m_text; // what boxes align against: the last text placed, else the mark's
    int m_runs = 0; // separator runs
    int m_lastRunWidth = 0;
    bool m_itemSinceRun = false;
    bool m_holdsContent = false;
    bool m_holdsFlowItem = false; // text, a line break, an inline box: floats after it wait
    bool m_holdsOther = false; // a box of no known alignment: no text height is forced
    bool m_afterBlock = false;
    bool m_deferred = false;
    int m_deferredLeft = 0;
    int m_deferredRight = 0;
    int m_keepLeft = 0; // floats deferred to the next line
    int m_keepRight = 0;
    bool m_closed = false;
};

DPoint ParagraphLayout::Run(const DPoint& at, bool firstOfLayout, const RunEdit* edit)
{
    m_rightIndent = m_mark.GetRightIndent();
    m_info.ForgetSizes();
    m_info.lastLineOffset = 0;
    Clear(firstOfLayout);

    DMetrics own;
    m_mark.GetMetrics(m_paint.metricsMode, m_paint.dc, m_paint.deviceTextOutput, 0, &own);
    m_markText = { own.ascent, own.height - own.ascent, own.leading };
    m_leftFloatPos = m_floats.leftWidth;
    m_rightFloatPos = m_floats.rightWidth;

    if (!edit || !Resume(at, *edit)) {
        m_info.DeleteLines();
        StartLine(at);
        m_p = at;
        m_p.NextPieceHome(0);
    }
    while (!m_rejoined && !AtParagraphEnd()) {
        if (m_closed) {
            CloseLine(false);
            if (Rejoin())
                break;
            StartLine(m_p);
        }
        if (!TakeSeparators())
            TakeItem();
    }
    if (!m_rejoined)
        CloseLine(true);
    if (!m_rejoined)
        m_made.end = m_info.GetLineCount();
    if (m_old)
        m_old->Stamp(m_info, at, Width());
    else
        StampLines(m_info, at, Width());

    const int last = m_info.GetLineCount() - 1;
    m_info.lastLineOffset = m_mark.GetLeftIndent(last, 1)
        + std::max({ m_widest, m_mark.GetRightAlignMargin(last), m_mark.GetLeftAlignMargin(last) });
    return m_p;
}

bool ParagraphLayout::Resume(const DPoint& at, const RunEdit& edit)
{
    // Floats carry from line to line; only a paragraph without them starts among its lines.
    if (!m_floats.left.empty() || !m_floats.right.empty() || m_floats.leftWidth || m_floats.rightWidth)
        return false;
    m_old = OldLines::Read(m_info, at, edit, Width());
    if (!m_old)
        return false;
    m_widest = m_old->WidestKept();
    m_made.first = m_old->FirstLine();
    const DPoint& first = m_old->FirstLine() > 0 ? m_old->FirstPoint() : at;
    StartLine(first);
    m_p = first;
    if (m_old->FirstLine() == 0)
        m_p.NextPieceHome(0);
    return true;
}

bool ParagraphLayout::Rejoin()
{
    if (!m_old)
        return false;
    const size_t from = m_info.lines.size();
    const std::optional<DPoint> end = m_old->Rejoin(m_info, m_p);
    if (!end)
        return false;
    m_made.end = static_cast<int>(from);
    for (size_t i = from; i < m_info.lines.size(); ++i)
        m_widest = std::max(m_widest, m_info.lines[i].widestItem);
    m_p = *end;
    m_rejoined = true;
    return true;
}

void ParagraphLayout::Clear(bool firstOfLayout)
{
    const CLEARATTRIBUTE clear = m_mark.GetClear() & 3;
    if (!clear) {
        m_info.clearOffset = 0;
        return;
    }
    m_mark.CheckClear(m_floats.left, m_floats.right, &m_floats.leftWidth, &m_floats.rightWidth, clear,
        firstOfLayout ? 1 : 0);
    m_mark.SetAlignStruct(m_floats.left, m_floats.right);
}

void ParagraphLayout::StartLine(const DPoint& first)
{
    m_line = DLine();
    m_line.SetFirst(first);
    m_lineIndex = m_info.GetLineCount();
    m_leftIndent = m_mark.GetLeftIndent(m_lineIndex, 1);
    m_available = std::max(0, Width() - m_floats.leftWidth - m_floats.rightWidth);
    m_x = m_widestOnLine = m_height = m_ascent = m_leading = 0;
    m_text = m_markText;
    m_runs = m_lastRunWidth = 0;
    m_itemSinceRun = m_holdsContent = m_holdsFlowItem = m_holdsOther = m_afterBlock = false;
    m_deferred = false;
    m_deferredLeft = m_deferredRight = m_keepLeft = m_keepRight = 0;
    m_closed = false;
}

void ParagraphLayout::CloseLine(bool lastLine)
{
    DLine& line = m_line;
    line.leftFloatMargin = m_deferred ? m_deferredLeft : m_floats.leftWidth;
    line.rightFloatMargin = m_deferred ? m_deferredRight : m_floats.rightWidth;
    // The run that ends a line is no gap. The room left is what the width test allowed: the
    // indents come off too, and an overflowing line gets no space rather than less.
    const int gaps = m_runs > 0 ? m_runs - 1 : 0;
    line.justifySpace = gaps > 0 && !lastLine ? std::max(0, (m_available - Indents() - m_x) / gaps) : 0;
    line.trailingWidth = m_runs > 0 && !m_itemSinceRun ? m_lastRunWidth : 0;
    line.widestItem = m_widestOnLine;
    if (m_lineIndex == 0) {
        int marker = 0;
        if (DBullet* bullet = m_mark.GetBullet())
            marker = bullet->GetBulletHeight(m_flow);
        else if (DNumber* number = m_mark.GetNumber())
            marker = number->GetNumberHeight(m_flow);
        if (marker > m_ascent) {
            m_height += marker - m_ascent;
            m_ascent = marker;
        }
    }
    if (lastLine && m_height == 0) {
        m_height = m_text.ascent + m_text.descent;
        m_ascent = m_text.ascent;
        m_leading = m_text.leading;
    }
    DMetrics metrics;
    metrics.width = m_x;
    metrics.height = m_height;
    metrics.ascent = m_ascent;
    metrics.leading = m_leading;
    m_mark.NextLineAlignStruct(m_floats.left, m_floats.right, &m_floats.leftWidth, &m_floats.rightWidth,
        m_keepLeft, m_keepRight, metrics, 0, &m_mark);
    if (!lastLine && !m_holdsOther) {
        metrics.height = std::max(metrics.height, m_text.ascent + m_text.descent);
        metrics.ascent = std::max(metrics.ascent, m_text.ascent);
        metrics.leading = std::max(metrics.leading, m_text.leading);
    }
    line.metrics = metrics;
    line.SetLast(m_p);
    m_info.lines.push_back(std::move(m_line));
}

bool ParagraphLayout::TakeSeparators()
{
    if (IsKind(m_p.GetPiece(), PIECE_BREAK))
        return false;
    DPoint end = m_p;
    if (!end.SeparatorEnd(1))
        return false;
    const int width = Measure(m_p, end);
    m_x += width;
    ++m_runs;
    m_lastRunWidth = width;
    m_itemSinceRun = false;
    m_p = end;
    return true;
}

void ParagraphLayout::TakeItem()
{
    m_wordStart = m_p;
    m_itemSinceRun = true;
    DPiece* piece = m_p.GetPiece();
    const bool lineBreak = IsKind(piece, PIECE_LINE_BREAK);
    DBox* box = !lineBreak && (piece->GetType() & PIECE_BOX) ? static_cast<DBox*>(piece) : nullptr;
    DPoint end = m_p;
    DMetrics metrics;
    BOX_ALIGN align = DBox::kInlineBaseline;
    if (box) {
        box->SetLeftRight(m_floats.leftWidth, m_floats.rightWidth);
        box->GetMetrics(m_paint.metricsMode, m_paint.dc, m_paint.deviceTextOutput, m_x, &metrics);
        align = box->GetAlign(0);
        end.NonSeparatorEnd(1);
    } else if (!lineBreak) {
        end.NonSeparatorEnd(1);
        m_p.GetMetrics(end, m_x, &metrics, m_paint.metricsMode, &m_paint);
    }
    m_widest = std::max(m_widest, metrics.width);
    m_widestOnLine = std::max(m_widestOnLine, metrics.width);

    if (box && (align & 1)) {
        PlaceFloat(*box, align);
        m_x += metrics.width;
        m_holdsContent = true;
        m_p = end;
        return;
    }
    const bool block = box && (align & 4);
    if (block)
        box->SetIndent(m_leftIndent);
    else if (box && !(align & 2))
        m_holdsOther = true;

    if (metrics.width != 0) {
        const int wrapMode = m_mark.GetWrapMode();
        const bool unbroken = (wrapMode == 2 || wrapMode == 3) && !block && !m_afterBlock;
        const bool test = !unbroken && (m_x != 0 || (m_flow->GetCutWords() && !block));
        const bool fits = !block && !m_afterBlock && m_x + Indents() + metrics.width <= m_available;
        if (test && !fits && !(block && m_afterBlock)) {
            if (m_holdsContent || block || m_afterBlock) {
                m_p = m_wordStart;
                m_closed = true;
                return;
            }
            if (m_flow->GetCutWords() && Cut(end, metrics)) {
                if (metrics.width != 0 || metrics.height != 0)
                    PlaceText(metrics);
                m_x += metrics.width;
                m_holdsContent = m_holdsFlowItem = true;
                m_p = end;
                m_closed = true;
                return;
            }
        }
    }

    if (box)
        PlaceBox(*box, metrics, align);
    else if (!lineBreak)
        PlaceText(metrics);
    m_x += metrics.width;
    m_holdsContent = true;
    m_holdsFlowItem = m_holdsFlowItem || !box || (align & 2) || !(align & 7);
    m_afterBlock = block;
    if (lineBreak) {
        // The break belongs to the line it ends; the next line starts after it.
        CloseLine(false);
        m_p.NextPieceHome(0);
        if (!Rejoin())
            StartLine(m_p);
        return;
    }
    m_p = end;
}

void ParagraphLayout::PlaceFloat(DBox& box, BOX_ALIGN align)
{
    const SIZE size = box.GetLogSize();
    int row = 0;
    const bool defer = m_holdsFlowItem;
    if (defer) {
        if (!m_deferred) {
            m_deferred = true;
            m_deferredLeft = m_floats.leftWidth;
            m_deferredRight = m_floats.rightWidth;
        }
        row = 1;
        m_leftFloatPos = m_floats.leftWidth;
        m_rightFloatPos = m_floats.rightWidth;
    }
    if (IsRightFloat(align)) {
        DHardBreak::AddLeftRightAlign(m_floats.right, size.cx, size.cy);
        m_floats.rightWidth += size.cx;
        box.SetLocation({ m_rightFloatPos, row });
        m_rightFloatPos += size.cx;
        m_keepRight += defer ? 1 : 0;
    } else {
        DHardBreak::AddLeftRightAlign(m_floats.left, size.cx, size.cy);
        m_floats.leftWidth += size.cx;
        box.SetLocation({ m_leftFloatPos, row });
        m_leftFloatPos += size.cx;
        m_keepLeft += defer ? 1 : 0;
    }
    if (!defer)
        m_available = std::max(0, m_available - size.cx);
}

// Shortens the word from m_wordStart to `end` one character at a time until it fits, keeping
// one character on an empty line. False when nothing had to go.
bool ParagraphLayout::Cut(DPoint& end, DMetrics& metrics)
{
    const int chars = m_wordStart.GetDistanceC(end);
    const int least = m_x == 0 ? 1 : 0;
    int kept = chars;
    int width = metrics.width;
    DPoint shorter = end;
    while (kept > least && m_x + Indents() + width > m_available) {
        --shorter;
        --kept;
        width = Measure(m_wordStart, shorter);
    }
    if (kept == chars)
        return false;
    m_wordStart.GetMetrics(shorter, m_x, &metrics, m_paint.metricsMode, &m_paint);
    end = shorter;
    return true;
}

void ParagraphLayout::PlaceText(const DMetrics& metrics)
{
    // The line keeps its deepest descent whichever item brought the tallest ascent.
    const int descent = std::max(m_height - m_ascent, metrics.height - metrics.ascent);
    m_ascent = std::max(m_ascent, metrics.ascent);
    m_leading = std::max(m_leading, metrics.leading);
    m_height = std::max(m_height, m_ascent + descent);
    m_text = { metrics.ascent, metrics.height - metrics.ascent, m_text.leading };
}

void ParagraphLayout::PlaceBox(DBox& box, const DMetrics& metrics, BOX_ALIGN align)
{
    const int a = m_text.ascent;
    const int d = m_text.descent;
    int ascent = m_ascent ? m_ascent : a;
    int descent = m_height - m_ascent ? m_height - m_ascent : d;
    int height = m_height ? m_height : a + d;
    const int leading = m_leading ? m_leading : m_text.leading;
    const int h = metrics.height;
    bool hasOffset = true;
    int offset = 0;
    switch (align) {
    case 18:
    case 20:
    case 36:
    case 68: // bottom on the baseline
        if (ascent < h) {
            ascent = h;
            if (align != 18)
                descent = 0;
        }
        offset = h;
        break;
    case 34: // top at the line's top
        descent = std::max(descent, h - ascent);
        offset = ascent;
        break;
    case 66: // top at the text's top
        descent = std::max(descent, h - a);
        offset = a;
        break;
    case 130: // middle on the baseline
        ascent = std::max(ascent, h / 2);
        descent = std::max(descent, h / 2);
        offset = (h + 1) / 2;
        break;
    case 258: { // centred in the line
        const int extra = h - ascent - descent;
        offset = extra >= 0 ? ascent + (extra + 1) / 2 : ascent - (1 - extra) / 2;
        if (extra > 0) {
            ascent += extra / 2;
            descent += extra / 2;
        }
        break;
    }
    case 514: // bottom at the text's bottom
        ascent = std::max(ascent, h - d);
        offset = h - d;
        break;
    case 1026: // bottom at the line's bottom
        ascent = std::max(ascent, h - descent);
        offset = h - descent;
        break;
    default:
        hasOffset = false;
        break;
    }
    if (hasOffset) {
        height = ascent + descent;
        box.SetOffset(offset);
    }
    m_height = height;
    m_ascent = ascent;
    m_leading = leading;
}

} // namespace

DPoint BreakParagraph(DPaint& paint, DHardBreak& mark, const DPoint& at, FloatStacks& floats,
    bool firstOfLayout, const RunEdit* edit, NewLines* made)
{
    mark.GrowLineInfoHolder(mark.GetCurrentProcessorID() + 1);
    ParagraphLayout layout(paint, mark, *mark.GetCurrentLineInfo(), floats);
    const DPoint next = layout.Run(at, firstOfLayout, edit);
    // The records stay as long as the paragraph's layout: no room for lines it does not have.
    mark.GetCurrentLineInfo()->lines.shrink_to_fit();
    if (made)
        *made = layout.Made();
    return next;
}

} // namespace richtext
