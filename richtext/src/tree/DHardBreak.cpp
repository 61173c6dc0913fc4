// Paragraph marks: what a paragraph accepts, its markers, its lines per view with their
// accessors, margins and alignment offsets, and the floating objects beside its lines.
#include <jvword32/DHardBreak.h>

#include <jvword32/DBox.h>
#include <jvword32/DContext.h>
#include <jvword32/DListMarkers.h>
#include <jvword32/DPoint.h>
#include <jvword32/WorkCounts.h>

#include <algorithm>
#include <optional>
#include <vector>

DLine::DLine() = default;
DLine::~DLine() = default;

void DLine::SetFirst(const DPoint& p)
{
    first = p;
}

void DLine::SetLast(const DPoint& p)
{
    last = p;
}

void DLine::CopyLine(const DLine* other)
{
    first = other->first;
    last = other->last;
    metrics = other->metrics;
    leftFloatMargin = other->leftFloatMargin;
    rightFloatMargin = other->rightFloatMargin;
    trailingWidth = other->trailingWidth;
    justifySpace = other->justifySpace;
    widestItem = other->widestItem;
}

DLineInfo::DLineInfo() = default;

DLineInfo::DLineInfo(const DLineInfo& other)
    : clearOffset(other.clearOffset)
    , leftFloats(other.leftFloats)
    , rightFloats(other.rightFloats)
    , lastLineOffset(other.lastLineOffset)
{
    lines.reserve(other.lines.size());
    for (const DLine& line : other.lines)
        lines.emplace_back().CopyLine(&line);
}

DLineInfo::~DLineInfo() = default;

LONG DLineInfo::GetFloatDepth() const
{
    auto heights = [](const std::vector<SIZE>& stack) {
        LONG sum = 0;
        for (const SIZE& s : stack)
            sum += s.cy;
        return sum;
    };
    return std::max(heights(leftFloats), heights(rightFloats));
}

int DLineInfo::StackedHeight(int count)
{
    // Lines are laid out in order and only added after those summed, or all forgotten.
    count = std::clamp(count, 0, GetLineCount());
    if (m_stackedHeights.empty())
        m_stackedHeights.push_back(0);
    while (static_cast<int>(m_stackedHeights.size()) <= count) {
        const DMetrics& m = lines[m_stackedHeights.size() - 1].metrics;
        m_stackedHeights.push_back(m_stackedHeights.back() + m.leading + m.height);
    }
    return m_stackedHeights[static_cast<size_t>(count)];
}

void DLineInfo::ForgetSizes()
{
    widthOfLines = heightOfLines = totalWidth = totalHeight = 0;
    m_stackedHeights.clear();
}

void DLineInfo::CreateLines(int n)
{
    lines.clear();
    m_stackedHeights.clear();
    lines.resize(static_cast<size_t>(std::max(n, 0)));
}

void DLineInfo::DeleteLines()
{
    lines.clear();
    m_stackedHeights.clear();
}

void DLineInfo::ReplaceFirstPoint(const DPoint& p, int i)
{
    if (i >= 0 && i < GetLineCount())
        lines[static_cast<size_t>(i)].SetFirst(p);
}

void DLineInfo::ReplaceLastPoint(const DPoint& p, int i)
{
    if (i >= 0 && i < GetLineCount())
        lines[static_cast<size_t>(i)].SetLast(p);
}

DHardBreak::DHardBreak() = default;

DHardBreak::DHardBreak(const DHardBreak& other)
    : DPiece(other)
{
    *this = other;
}

DHardBreak& DHardBreak::operator=(const DHardBreak& other)
{
    if (this == &other)
        return *this;
    DPiece::operator=(other);
    m_sectionNumber = other.m_sectionNumber;
    m_wrapMode = other.m_wrapMode;
    m_clear = other.m_clear;
    m_align = other.m_align;
    m_bullet.reset(other.m_bullet ? other.m_bullet->Clone() : nullptr);
    m_number.reset(other.m_number ? other.m_number->Clone() : nullptr);
    m_lineInfo.clear(); // layout is never copied
    return *this;
}

DHardBreak::~DHardBreak() = default;

int DHardBreak::GetType() const
{
    return PIECE_PARAGRAPH;
}

int DHardBreak::CanInsert(DPiece* piece)
{
    if (GetInsertionLock())
        return 0;
    const int type = piece->GetType();
    if (IsPieceKind(type, PIECE_PARAGRAPH))
        return 0;
    if (type & PIECE_BOX)
        return static_cast<DBox*>(piece)->GetLevel() != 1;
    return 1;
}

int DHardBreak::GetHAlign(int raw)
{
    return (m_align == -2 && !raw) ? 0 : m_align;
}

void DHardBreak::UpdateMetrics() { }
void DHardBreak::ImportIndent(int, int) { }
void DHardBreak::ImportBullet(int, unsigned long, char*) { }
void DHardBreak::ImportNumber(int, unsigned long, char*) { }
void DHardBreak::ImportListLevel(int) { }
void DHardBreak::ImportSpacing(int, int) { }

void DHardBreak::SetBullet(DBullet* bullet)
{
    m_bullet.reset(bullet);
}

void DHardBreak::SetNumber(DNumber* number)
{
    m_number.reset(number);
}

void DHardBreak::GrowLineInfoHolder(int views)
{
    while (static_cast<int>(m_lineInfo.size()) < views)
        m_lineInfo.push_back(std::make_unique<DLineInfo>());
}

void DHardBreak::AttachLineInfo(int id)
{
    GrowLineInfoHolder(id + 1);
}

void DHardBreak::DetachLineInfo(int id)
{
    if (id >= 0 && id < GetLineInfoCount())
        m_lineInfo.erase(m_lineInfo.begin() + id);
}

DLineInfo* DHardBreak::GetLineInfo(int id) const
{
    return id >= 0 && id < GetLineInfoCount() ? m_lineInfo[static_cast<size_t>(id)].get() : nullptr;
}

DLineInfo* DHardBreak::GetCurrentLineInfo() const
{
    return GetLineInfo(GetCurrentProcessorID());
}

DLine* DHardBreak::GetLine(int i) const
{
    DLineInfo* info = GetCurrentLineInfo();
    if (!info || i < 0 || i >= info->GetLineCount())
        return nullptr;
    return &info->lines[static_cast<size_t>(i)];
}

int DHardBreak::GetLinesCount() const
{
    DLineInfo* info = GetCurrentLineInfo();
    return info ? info->GetLineCount() : 0;
}

int DHardBreak::GetLeftAlign() const
{
    DLineInfo* info = GetCurrentLineInfo();
    return info ? static_cast<int>(info->leftFloats.size()) : 0;
}

int DHardBreak::GetRightAlign() const
{
    DLineInfo* info = GetCurrentLineInfo();
    return info ? static_cast<int>(info->rightFloats.size()) : 0;
}

int DHardBreak::GetClearOffset() const
{
    DLineInfo* info = GetCurrentLineInfo();
    return info ? info->clearOffset : 0;
}

int DHardBreak::GetLine(int i, DLine* out) const
{
    DLine* line = GetLine(i);
    if (!line || !line->first || !line->last)
        return 0;
    out->CopyLine(line);
    return 1;
}

int DHardBreak::GetLineMetrics(int i, DMetrics& out) const
{
    DLine* line = GetLine(i);
    if (!line)
        return 0;
    out = line->metrics;
    return 1;
}

int DHardBreak::GetLineOffset(int i) const
{
    DLine* line = GetLine(i);
    return line ? line->metrics.ascent : 0;
}

int DHardBreak::GetLineJustifySpace(int i) const
{
    DLine* line = GetLine(i);
    return line ? line->justifySpace : 0;
}

int DHardBreak::GetLeftAlignMargin(int i) const
{
    DLine* line = GetLine(i);
    return line ? line->leftFloatMargin : 0;
}

int DHardBreak::GetRightAlignMargin(int i) const
{
    DLine* line = GetLine(i);
    return line ? line->rightFloatMargin : 0;
}

int DHardBreak::GetLineRealWidth(int i) const
{
    DLine* line = GetLine(i);
    return line ? line->metrics.width - line->trailingWidth : 0;
}

void DHardBreak::IncLineWidth(int i, int n)
{
    if (DLine* line = GetLine(i))
        line->metrics.width += n;
}

void DHardBreak::DecLineWidth(int i, int n)
{
    if (DLine* line = GetLine(i))
        line->metrics.width -= n;
}

namespace {

bool IsBreakLike(const DPoint& p)
{
    return p.GetPiece() && (p.GetPiece()->GetType() & PIECE_BREAK);
}

} // namespace

namespace {

// Steps a piece at a time from the end of line `from` to `p` (ahead when `p` lies past that end,
// else back), counting the line ends passed on the way, then settles among the ends in p's own
// piece with `onOrAbove`. -1 when a line's end is not laid out or the walk leaves the tree.
template <typename OnOrAbove>
int WalkToLine(const std::vector<DLine>& lines, int from, const DPoint& p, bool ahead,
    const OnOrAbove& onOrAbove, long long& passed)
{
    const int count = static_cast<int>(lines.size());
    const DContext* tree = p.GetContext();
    POSITION node = lines[static_cast<size_t>(from)].last->GetNode();
    int line = from;
    for (;;) {
        const int next = ahead ? line + 1 : line - 1;
        if (next < 0 || next >= count)
            return ahead ? count - 1 : 0;
        const std::optional<DPoint>& end = lines[static_cast<size_t>(next)].last;
        if (!end)
            return -1;
        if (node == p.GetNode())
            break;
        // An end met on the way lies between the line's end and p.
        if (end->GetNode() == node) {
            line = next;
            continue;
        }
        node = ahead ? tree->GetNextInOrder(node) : tree->GetPrevInOrder(node);
        ++passed;
        if (!node)
            return -1;
    }
    if (ahead) {
        while (line + 1 < count && !onOrAbove(line + 1))
            ++line;
        return std::min(line + 1, count - 1);
    }
    while (line > 0 && onOrAbove(line - 1))
        --line;
    return line;
}

} // namespace

// The line holding a position: the first whose last position it does not pass (a break that
// ends a line is on it); lines whose end is not laid out yet take the answer of the next one
// that is. The search starts at the line last found and walks from its end to the position, so
// the lines a caret or a selection visits in turn cost the pieces between them, not those from
// the paragraph's start.
int DHardBreak::PointToLine(const DPoint& p) const
{
    DLineInfo* info = GetCurrentLineInfo();
    const int count = info ? info->GetLineCount() : 0;
    if (count == 0)
        return -1;
    const std::vector<DLine>& lines = info->lines;
    long long passed = 0;
    // Whether `p` is on line i or above it.
    auto onOrAbove = [&](int i) {
        for (; i < count; ++i) {
            ++passed;
            const DLine& line = lines[static_cast<size_t>(i)];
            if (line.last)
                return p < *line.last || (p == *line.last && IsBreakLike(p));
        }
        return false;
    };
    const int hint = std::clamp(info->lineHint, 0, count - 1);
    int found = lines[static_cast<size_t>(hint)].last && p.GetContext()
        ? WalkToLine(lines, hint, p, !onOrAbove(hint), onOrAbove, passed)
        : -1;
    if (found < 0) {
        int low = 0;
        int high = count;
        while (low < high) {
            const int middle = low + (high - low) / 2;
            if (onOrAbove(middle))
                high = middle;
            else
                low = middle + 1;
        }
        while (low < count && !lines[static_cast<size_t>(low)].last)
            ++low;
        found = std::min(low, count - 1);
    }
    richtext::Work().linesPassed += passed;
    info->lineHint = found;
    return found;
}

int DHardBreak::PointToLinePos(const DPoint& p, DLinePos* pos) const
{
    int i = PointToLine(p);
    DLine* line = GetLine(i);
    if (!line || !line->first)
        return 0;
    pos->line = i;
    pos->offset = line->first->GetDistanceC(p);
    if (pos->offset > 0 && IsBreakLike(*line->first))
        --pos->offset;
    return 1;
}

int DHardBreak::LinePosToPoint(DPoint& p, const DLinePos* pos) const
{
    DLine* line = GetLine(pos->line);
    if (!line || !line->first || !line->last)
        return 0;
    p = *line->first;
    if (IsBreakLike(p))
        ++p;
    for (int n = std::max(pos->offset, 0); n > 0 && p < *line->last; --n)
        ++p;
    if (*line->last < p)
        p = *line->last;
    return 1;
}

int DHardBreak::GetLineLeading(int i, int withSpacing)
{
    DLine* line = GetLine(i);
    if (!line)
        return 0;
    int leading = line->metrics.leading;
    if (i == 0 && withSpacing && !IsPieceKind(GetType(), PIECE_SECTION))
        leading += GetSpacing(1, 0, 0);
    return leading;
}

int DHardBreak::GetLineFullHeight(int i, int withSpacing)
{
    DLine* line = GetLine(i);
    if (!line)
        return 0;
    int height = GetLineLeading(i, withSpacing) + line->metrics.height + GetSpacing(0, 1, 0);
    if (withSpacing && i == GetLinesCount() - 1)
        height += GetSpacing(0, 0, 1);
    return height;
}

int DHardBreak::GetParagraphAlignMargin(int i, int width, int align)
{
    DLine* line = GetLine(i);
    if (!line || !line->first)
        return 0;
    DPoint start = *line->first;
    if (IsBreakLike(start))
        start.NextPieceHome(0);
    if (DPiece* piece = start.GetPiece(); piece && (piece->GetType() & PIECE_BOX)) {
        const int boxAlign = static_cast<DBox*>(piece)->GetAlign(0);
        if (boxAlign & 0x4)
            align = boxAlign == 36 ? 6 : boxAlign == 68 ? 2 : 0;
    }
    const int available
        = width - line->leftFloatMargin - line->rightFloatMargin - GetLeftIndent(i, 1) - GetRightIndent();
    if (available <= 0 || align == 0 || align == 128)
        return 0;
    const int slack = available - GetLineRealWidth(i);
    // A line wider than the room it has starts at its indent, whatever its alignment.
    if (slack <= 0)
        return 0;
    return align == 6 ? slack / 2 : slack;
}

int DHardBreak::GetLineLeftMargin(int i, int width, int align, int withFloat, int withIndent, int withAlign)
{
    int margin = 0;
    if (withFloat)
        margin += GetLeftAlignMargin(i);
    if (withIndent)
        margin += GetLeftIndent(i, 1);
    if (withAlign)
        margin += GetParagraphAlignMargin(i, width, align);
    return margin;
}

int DHardBreak::GetLineRightMargin(int i, int withFloat, int withIndent)
{
    return (withFloat ? GetRightAlignMargin(i) : 0) + (withIndent ? GetRightIndent() : 0);
}

int DHardBreak::GetHeightOfLines(int count)
{
    DLineInfo* info = GetCurrentLineInfo();
    if (!info)
        return 0;
    const bool all = count < 0;
    if (all && info->heightOfLines > 0)
        return info->heightOfLines;
    const int n = all ? info->GetLineCount() : std::min(count, info->GetLineCount());
    // The sum of GetLineFullHeight over the lines, from the records' running sums: a long
    // paragraph's height is asked after every keystroke, and the height above a line at every
    // caret move.
    int height = info->StackedHeight(n) + n * GetSpacing(0, 1, 0);
    if (n > 0 && !IsPieceKind(GetType(), PIECE_SECTION))
        height += GetSpacing(1, 0, 0);
    if (n > 0 && n == info->GetLineCount())
        height += GetSpacing(0, 0, 1);
    if (all)
        info->heightOfLines = height;
    return height;
}

int DHardBreak::LineAtDepth(int depth)
{
    // The lines' tops grow down the paragraph: the last at or above the depth, halving.
    int low = 0;
    int high = GetLinesCount() - 1;
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (depth >= GetHeightOfLines(middle))
            low = middle;
        else
            high = middle - 1;
    }
    return high;
}

int DHardBreak::AlignStructsAreEqual(int leftCount, int rightCount, const SIZE* left, const SIZE* right) const
{
    DLineInfo* info = GetCurrentLineInfo();
    if (!info || leftCount != GetLeftAlign() || rightCount != GetRightAlign())
        return 0;
    auto same = [](const std::vector<SIZE>& stored, const SIZE* given) {
        for (size_t i = 0; i < stored.size(); ++i) {
            if (stored[i].cx != given[i].cx || stored[i].cy != given[i].cy)
                return false;
        }
        return true;
    };
    return same(info->leftFloats, left) && same(info->rightFloats, right);
}

void DHardBreak::AddLeftRightAlign(std::vector<SIZE>& list, int width, int height)
{
    list.push_back(SIZE { width, height });
}

namespace {

// Drops objects at the end of the list whose height ran out, taking their widths off `sum`.
void DropFinished(std::vector<SIZE>& list, int* sum, int below)
{
    while (!list.empty() && list.back().cy < below) {
        *sum -= list.back().cx;
        list.pop_back();
    }
}

// Clears past the last object of `side`: the rest move up by its height on both sides.
int ClearSide(std::vector<SIZE>& side, std::vector<SIZE>& other, int* sideSum, int* otherSum)
{
    int offset = 0;
    *sideSum = 0;
    while (!side.empty()) {
        const int h = side.back().cy;
        offset += h;
        for (SIZE& s : side)
            s.cy -= h;
        int ignored = 0;
        DropFinished(side, &ignored, 1);
        for (SIZE& s : other)
            s.cy -= h;
        DropFinished(other, otherSum, 1);
    }
    return offset;
}

} // namespace

void DHardBreak::CheckClear(std::vector<SIZE>& left, std::vector<SIZE>& right, int* leftSum, int* rightSum,
    CLEARATTRIBUTE clear, int noStore)
{
    int leftOffset = 0;
    int rightOffset = 0;
    if (clear & 1)
        leftOffset = ClearSide(left, right, leftSum, rightSum);
    if (clear & 2)
        rightOffset = ClearSide(right, left, rightSum, leftSum);
    if (noStore)
        return;
    DLineInfo* info = GetCurrentLineInfo();
    if (!info)
        return;
    if (clear == 1)
        info->clearOffset = leftOffset;
    else if (clear == 2)
        info->clearOffset = rightOffset;
    else if (clear == 3)
        info->clearOffset = leftOffset + rightOffset;
}

void DHardBreak::NextLineAlignStruct(std::vector<SIZE>& left, std::vector<SIZE>& right, int* leftSum,
    int* rightSum, int leftKeep, int rightKeep, const DMetrics& line, int flag, DHardBreak* mark)
{
    const bool withSpacing = flag == 0 && mark;
    auto advance = [&](std::vector<SIZE>& list, int keep, int spacing, int* sum) {
        const int step = line.height + line.leading + spacing;
        const size_t reduced = list.size() > static_cast<size_t>(std::max(keep, 0)) ? list.size() - keep : 0;
        for (size_t i = 0; i < reduced; ++i)
            list[i].cy -= step;
        DropFinished(list, sum, 1);
    };
    advance(left, leftKeep, withSpacing ? mark->GetSpacing(1, 1, 0) : 0, leftSum);
    advance(right, rightKeep, withSpacing ? mark->GetSpacing(1, 0, 0) : 0, rightSum);
}

int DSoftBreak::GetType() const
{
    return PIECE_LINE_BREAK;
}
