// Paragraph marks: the sizes of lines and paragraphs measured from their pieces, the widths of
// a laid-out paragraph, the floating objects stored with the lines, and the paragraph's first
// run.
#include <jvword32/DHardBreak.h>

#include "PieceKinds.h"
#include "FlowDC.h"

#include <jvword32/DBox.h>
#include <jvword32/DPoint.h>
#include <jvword32/DText.h>
#include <jvword32/DWord.h>

#include <algorithm>
#include <cstdlib>

using richtext::IsKind;

namespace {

bool EndsWithLineBreak(const DLine& line)
{
    return line.last && line.last->GetPiece() && line.last->GetPiece()->GetType() == PIECE_LINE_BREAK;
}

bool StartsWithBlock(const DLine& line)
{
    if (!line.first)
        return false;
    DPoint start = *line.first;
    if (IsKind(start.GetPiece(), PIECE_BREAK))
        start.NextPieceHome(0);
    DPiece* piece = start.GetPiece();
    return piece && (piece->GetType() & PIECE_BOX) && (static_cast<DBox*>(piece)->GetAlign(0) & 0x4);
}

// The line ends the row of an unwrapped paragraph: it ends with a line break, or starts with a
// box of block alignment.
bool EndsRow(const DLine& line)
{
    return EndsWithLineBreak(line) || StartsWithBlock(line);
}

} // namespace

int DHardBreak::GetTotalHeight()
{
    DLineInfo* info = GetCurrentLineInfo();
    if (!info)
        return 0;
    if (info->totalHeight > 0)
        return info->totalHeight;
    int total = 0;
    int row = 0;
    for (int i = 0; i < info->GetLineCount(); ++i) {
        row = std::max(row, GetLineFullHeight(i, 1));
        if (EndsRow(info->lines[static_cast<size_t>(i)])) {
            total += row;
            row = 0;
        }
    }
    total += row;
    info->totalHeight = total;
    return total;
}

int DHardBreak::GetWidthOfLines(int, int count, int real)
{
    DLineInfo* info = GetCurrentLineInfo();
    if (!info)
        return 0;
    const bool all = count < 0;
    if (all && info->widthOfLines > 0)
        return info->widthOfLines;
    const int n = all ? info->GetLineCount() : std::min(count, info->GetLineCount());
    // Each line's width with its float margin and indents, read straight from the records.
    const int rightIndent = GetRightIndent();
    int widest = 0;
    for (int i = 0; i < n; ++i) {
        const DLine& line = info->lines[static_cast<size_t>(i)];
        const int width = line.metrics.width - (real ? line.trailingWidth : 0) + line.leftFloatMargin
            + GetLeftIndent(i, 1) + rightIndent;
        widest = std::max({ widest, width, line.rightFloatMargin });
    }
    if (all)
        info->widthOfLines = widest;
    return widest;
}

int DHardBreak::GetTotalWidth(int align)
{
    DLineInfo* info = GetCurrentLineInfo();
    if (!info)
        return 0;
    if (info->totalWidth > 0)
        return info->totalWidth;
    int widestBlocks = 0;
    int widestText = 0;
    int blocks = 0;
    int text = 0;
    int floatMargin = 0;
    for (int i = 0; i < info->GetLineCount(); ++i) {
        const DLine& line = info->lines[static_cast<size_t>(i)];
        (StartsWithBlock(line) ? blocks : text) += line.metrics.width;
        floatMargin = std::max({ floatMargin, line.leftFloatMargin, line.rightFloatMargin });
        if (EndsWithLineBreak(line)) {
            widestBlocks = std::max(widestBlocks, blocks);
            widestText = std::max(widestText, text);
            blocks = text = 0;
        }
    }
    widestBlocks = std::max(widestBlocks, blocks);
    widestText = std::max(widestText, text);
    DWord* flow = GetWord();
    const int wrapWidth = flow ? std::abs(flow->GetWrapSize().cx) : 0;
    const int width = std::max(widestBlocks, widestText) + GetLineLeftMargin(0, wrapWidth, align, 0, 1, 0)
        + GetRightIndent();
    info->totalWidth = std::max(width, floatMargin);
    return info->totalWidth;
}

int DHardBreak::GetLineWidth(int i, int withBreak)
{
    DLine* line = GetLine(i);
    if (!line)
        return 0;
    int width = line->metrics.width;
    DPiece* end = line->last ? line->last->GetPiece() : nullptr;
    if (withBreak && end && (end->GetType() == PIECE_LINE_BREAK || end->GetType() == PIECE_PARAGRAPH)) {
        if (DWord* flow = GetWord()) {
            const richtext::FlowDC dc(flow);
            width += end->GetWidth(WP_METRICS_DIRECT, dc.Get(), 1, 0, -1, -1);
        }
    }
    return width;
}

int DHardBreak::GetLineRealHeight(int i)
{
    DLine* line = GetLine(i);
    if (!line || !line->first || !line->last || *line->first == *line->last)
        return 0;
    const richtext::FlowDC dc(GetWord());
    int ascent = 0;
    int descent = 0;
    DPoint p = *line->first;
    while (p < *line->last) {
        DMetrics m;
        p.GetPiece()->GetMetrics(WP_METRICS_LAZY, dc.Get(), 1, 0, &m);
        ascent = std::max(ascent, m.ascent);
        descent = std::max(descent, m.height - m.ascent);
        if (!p.NextPieceHome(0))
            break;
    }
    return ascent + descent;
}

DText* DHardBreak::GetFirstText()
{
    DPoint p(nullptr, nullptr);
    if (!GetContextLocation(p))
        return nullptr;
    while (p.NextPieceHome(0)) {
        DPiece* piece = p.GetPiece();
        if (IsKind(piece, PIECE_PARAGRAPH))
            return nullptr;
        if (IsKind(piece, PIECE_TEXT))
            return static_cast<DText*>(piece);
    }
    return nullptr;
}

void DHardBreak::GetAlignStruct(
    std::vector<SIZE>& left, std::vector<SIZE>& right, int* leftSum, int* rightSum, int reset) const
{
    DLineInfo* info = GetCurrentLineInfo();
    left = info ? info->leftFloats : std::vector<SIZE> {};
    right = info ? info->rightFloats : std::vector<SIZE> {};
    if (!reset)
        return;
    auto sum = [](const std::vector<SIZE>& list) {
        int total = 0;
        for (const SIZE& s : list)
            total += s.cx;
        return total;
    };
    *leftSum = sum(left);
    *rightSum = sum(right);
}

void DHardBreak::SetAlignStruct(const std::vector<SIZE>& left, const std::vector<SIZE>& right)
{
    if (DLineInfo* info = GetCurrentLineInfo()) {
        info->leftFloats = left;
        info->rightFloats = right;
    }
}
