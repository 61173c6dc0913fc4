// The paragraph-top index: built by a walk from the head, kept in step with the marks and heights
// by the driver, searched by height.
#include "ParagraphIndex.h"
#include "PieceKinds.h"

#include <jvword32/DHardBreak.h>
#include <jvword32/DPoint.h>
#include <jvword32/DWord.h>
#include <jvword32/WorkCounts.h>

#include <algorithm>
#include <atomic>

namespace richtext {

using richtext::IsKind;

namespace {

std::atomic<unsigned> g_builds { 0 };

int HeightOf(DHardBreak& mark)
{
    return mark.GetHeightOfLines(-1) + mark.GetClearOffset();
}

} // namespace

bool ParagraphIndex::IsCurrent(unsigned generation) const
{
    return m_stamp != 0 && m_generation == generation;
}

void ParagraphIndex::Build(DWord& flow, unsigned generation)
{
    m_generation = generation;
    m_view = flow.GetCurrentProcessorID();
    m_stamp = g_builds.fetch_add(1, std::memory_order_relaxed) + 1;
    m_marks.clear();
    m_heights.clear();
    m_endsAtClosing = false;
    m_editedUnread = false;
    DPoint walk(flow.GetContext(), &flow);
    walk.GoToHead();
    while (IsKind(walk, PIECE_PARAGRAPH)) {
        auto* mark = static_cast<DHardBreak*>(walk.GetPiece());
        m_marks.push_back(mark);
        m_heights.push_back(HeightOf(*mark));
        if (IsKind(walk, PIECE_CLOSING)) {
            m_endsAtClosing = true;
            break;
        }
        if (!walk.NextBreak())
            break;
    }
    StampFrom(0);
    SumHeights();
}

bool ParagraphIndex::Insert(const DPoint& at, unsigned generation)
{
    if (m_editedUnread)
        return false;
    DPoint before = at;
    DPoint after = at;
    if (!before.PrevBreak() || !IsKind(before, PIECE_PARAGRAPH) || !after.NextBreak())
        return false;
    const int ordinal = OrdinalOf(*static_cast<const DHardBreak*>(before.GetPiece())) + 1;
    if (ordinal <= 0 || ordinal >= Count() || after.GetPiece() != m_marks[ordinal])
        return false;
    auto* mark = static_cast<DHardBreak*>(at.GetPiece());
    m_marks.insert(m_marks.begin() + ordinal, mark);
    m_heights.insert(m_heights.begin() + ordinal, HeightOf(*mark));
    StampFrom(ordinal);
    SumHeights();
    m_generation = generation;
    m_editedUnread = true;
    return true;
}

bool ParagraphIndex::Remove(const DHardBreak& mark, unsigned generation)
{
    const int ordinal = OrdinalOf(mark);
    if (ordinal < 0 || m_editedUnread)
        return false;
    m_marks.erase(m_marks.begin() + ordinal);
    m_heights.erase(m_heights.begin() + ordinal);
    if (DLineInfo* info = mark.GetCurrentLineInfo())
        info->ordinalStamp = 0;
    StampFrom(ordinal);
    SumHeights();
    m_generation = generation;
    m_editedUnread = true;
    return true;
}

void ParagraphIndex::StampFrom(int from)
{
    Work().indexEntriesPassed += std::max(Count() - from, 0);
    for (int i = from; i < Count(); ++i) {
        if (DLineInfo* info = m_marks[static_cast<size_t>(i)]->GetLineInfo(m_view)) {
            info->ordinal = i;
            info->ordinalStamp = m_stamp;
        }
    }
}

void ParagraphIndex::SumHeights()
{
    // Each node adds its height into the next node that covers it.
    const int n = Count();
    Work().indexEntriesPassed += n;
    m_sums.assign(n + 1, 0);
    for (int i = 1; i <= n; ++i) {
        m_sums[i] += m_heights[i - 1];
        if (const int up = i + (i & -i); up <= n)
            m_sums[up] += m_sums[i];
    }
}

int ParagraphIndex::OrdinalOf(const DHardBreak& mark) const
{
    const DLineInfo* info = mark.GetCurrentLineInfo();
    if (!info || info->ordinalStamp != m_stamp || info->ordinal < 0 || info->ordinal >= Count()
        || m_marks[info->ordinal] != &mark)
        return -1;
    return info->ordinal;
}

int ParagraphIndex::TopOf(int ordinal) const
{
    int sum = 0;
    for (int i = ordinal; i > 0; i -= i & -i)
        sum += m_sums[i];
    return sum;
}

int ParagraphIndex::CountEndingAbove(int down) const
{
    const int n = Count();
    int step = 1;
    while (step * 2 <= n)
        step *= 2;
    int count = 0;
    for (; step > 0; step /= 2) {
        if (count + step <= n && m_sums[count + step] <= down) {
            count += step;
            down -= m_sums[count];
        }
    }
    return count;
}

bool ParagraphIndex::SetHeight(const DHardBreak& mark, int height)
{
    const int ordinal = OrdinalOf(mark);
    if (ordinal < 0)
        return false;
    Add(ordinal, height - m_heights[ordinal]);
    m_heights[ordinal] = height;
    return true;
}

void ParagraphIndex::Add(int ordinal, int delta)
{
    if (delta == 0)
        return;
    for (int i = ordinal + 1; i <= Count(); i += i & -i)
        m_sums[i] += delta;
}

} // namespace richtext
