// Measuring and drawing a text run, and its run table: built from scratch, or updated by one
// character while the user types and deletes.
#include <jvword32/DText.h>

#include <pravane/gdi/Guards.h>
#include <windows.h>

#include <algorithm>
#include <optional>

namespace {

// A colour GetColors gives for "use the DC's".
constexpr COLORREF kLeaveColour = 0xFFFFFFFF;

} // namespace

int DText::MeasureBytes(HDC dc, int flag, int from, int to)
{
    if (!dc || to <= from)
        return 0;
    LOGFONTA font {};
    GetLogFont(&font);
    const bool device = UsesDeviceOutput(flag);
    gdi::GdiObject<HFONT> created(device ? CreateFontIndirectA(&font) : nullptr);
    gdi::ScopedSelect select(dc, created);
    return MeasureSelected(dc, device, font, from, to);
}

int DText::MeasureSelected(HDC dc, bool device, LOGFONTA& font, int from, int to)
{
    if (!dc || to <= from)
        return 0;
    SIZE size {};
    const char* text = m_text.data() + from;
    if (device)
        GetTextExtentPoint32A(dc, text, to - from, &size);
    else
        V_GetTextExtentPoint(dc, text, to - from, &size, &font, 0, 0);
    return size.cx;
}

void DText::DeleteSubPieces()
{
    m_edges.clear();
    m_characterSums.clear();
}

void DText::InitSubPieces(HDC dc, int flag)
{
    ResetAllMetrics();
    DeleteSubPieces();
    if (!dc || !GetWord() || !m_hasText || m_text.empty())
        return;
    CalcMetrics(dc, flag, 0);
    BuildSubPieces(dc, flag);
}

void DText::BuildSubPieces(HDC dc, int flag)
{
    DeleteSubPieces();
    const int length = GetStrLength();
    // Each sub-piece ends where the next character is of the other class; the ends are counted
    // first so that the table is allocated once, at its size.
    const bool leadBytes = PageHasLeadBytes();
    auto forEachEnd = [&](auto&& visit) {
        int start = 0;
        for (int p = 0; p < length;) {
            const int next = p + (leadBytes ? CharSize(p) : 1);
            if (next >= length || IsBlankCharacter(next) != IsBlankCharacter(start)) {
                visit(start, std::min(next, length));
                start = next;
            }
            p = next;
        }
    };
    size_t ends = 0;
    forEachEnd([&](int, int) { ++ends; });
    if (ends == 0)
        return;
    m_edges.reserve(ends + 1);
    m_edges.push_back({ 0, 0 });
    // One font made and selected for the whole run: making one for each word measured cost
    // more than the measuring when a long document is first laid out.
    LOGFONTA font {};
    GetLogFont(&font);
    const bool device = dc && UsesDeviceOutput(flag);
    gdi::GdiObject<HFONT> created(device ? CreateFontIndirectA(&font) : nullptr);
    gdi::ScopedSelect select(dc, created);
    // Blanks are spaces alone, and most are one space: it is measured once for the run.
    std::optional<int> oneBlank;
    forEachEnd([&](int start, int end) {
        const bool single = end - start == 1 && IsBlankCharacter(start);
        if (single && !oneBlank)
            oneBlank = MeasureSelected(dc, device, font, start, end);
        const int width = single ? *oneBlank : MeasureSelected(dc, device, font, start, end);
        m_edges.push_back({ end, m_edges.back().width + static_cast<unsigned>(width) });
    });
}

void DText::KeepCharacterSumsBefore(int p)
{
    // Entry p sums the characters before p, which the edit leaves as they were.
    if (m_characterSums.size() > static_cast<size_t>(p) + 1)
        m_characterSums.resize(static_cast<size_t>(p) + 1);
}

void DText::ShiftEdges(size_t first, int bytes, int width)
{
    for (size_t i = first; i < m_edges.size(); ++i) {
        m_edges[i].start += bytes;
        m_edges[i].width += static_cast<unsigned>(width);
    }
}

std::vector<int> DText::GetSubPieceCounts() const
{
    std::vector<int> counts;
    for (size_t i = 1; i < m_edges.size(); ++i)
        counts.push_back(m_edges[i].start - m_edges[i - 1].start);
    return counts;
}

std::vector<int> DText::GetSubPieceWidths() const
{
    std::vector<int> widths;
    for (size_t i = 1; i < m_edges.size(); ++i)
        widths.push_back(static_cast<int>(m_edges[i].width - m_edges[i - 1].width));
    return widths;
}

// The character at p (one whole single-byte character) has just been inserted.
void DText::InsertSubChar(HDC dc, int flag, int p)
{
    ResetAllMetrics();
    KeepCharacterSumsBefore(p);
    if (m_edges.empty()) {
        InitSubPieces(dc, flag);
        return;
    }
    const bool blank = m_text[static_cast<size_t>(p)] == ' ';
    const int w = MeasureBytes(dc, flag, p, p + 1);
    const int length = GetStrLength();
    // The classes alternate from the first sub-piece's, which is the old first byte's.
    const bool firstBlank = p == 0 ? IsSpaceAt(1) : IsSpaceAt(0);
    auto isBlank = [&](size_t i) { return firstBlank != (i % 2 == 1); };
    // Sub-piece i takes the character: the edges after it move on.
    auto join = [&](size_t i) { ShiftEdges(i + 1, 1, w); };
    const size_t last = m_edges.size() - 2;
    if (p == 0) {
        if (isBlank(0) == blank) {
            join(0);
        } else {
            ShiftEdges(0, 1, w);
            m_edges.insert(m_edges.begin(), SubPieceEdge { 0, 0 });
        }
        return;
    }
    if (p == length - 1) {
        if (isBlank(last) == blank)
            join(last);
        else
            m_edges.push_back({ length, m_edges.back().width + static_cast<unsigned>(w) });
        return;
    }
    for (size_t i = 0; i <= last; ++i) {
        const int start = m_edges[i].start;
        const int end = m_edges[i + 1].start;
        if (p == end) {
            join(isBlank(i) == blank ? i : i + 1);
            return;
        }
        if (p < end) {
            if (isBlank(i) == blank) {
                join(i);
                return;
            }
            // The character splits sub-piece i: its head, the character and its tail.
            const unsigned head = m_edges[i].width + static_cast<unsigned>(MeasureBytes(dc, flag, start, p));
            ShiftEdges(i + 1, 1, w);
            m_edges.insert(m_edges.begin() + static_cast<long>(i) + 1,
                { SubPieceEdge { p, head }, SubPieceEdge { p + 1, head + static_cast<unsigned>(w) } });
            return;
        }
    }
}

// The character at p (one whole single-byte character) is about to be deleted.
void DText::DeleteSubChar(HDC dc, int flag, int p)
{
    ResetAllMetrics();
    KeepCharacterSumsBefore(p);
    if (m_edges.empty())
        InitSubPieces(dc, flag);
    if (m_edges.empty())
        return;
    const int w = MeasureBytes(dc, flag, p, p + 1);
    const size_t last = m_edges.size() - 2;
    size_t i = 0;
    while (i < last && p >= m_edges[i + 1].start)
        ++i;
    const auto at = m_edges.begin() + static_cast<long>(i);
    if (m_edges[i + 1].start - m_edges[i].start >= 2) {
        ShiftEdges(i + 1, -1, -w);
        return;
    }
    // Sub-piece i goes, its stored width with it.
    const int goneWidth = static_cast<int>(m_edges[i + 1].width - m_edges[i].width);
    if (i == 0) {
        ShiftEdges(2, -1, -goneWidth);
        m_edges.erase(at + 1);
    } else if (i == last) {
        m_edges.pop_back();
    } else {
        // The neighbours, of one class, become one sub-piece.
        ShiftEdges(i + 2, -1, -goneWidth);
        m_edges.erase(at, at + 2);
    }
    if (m_edges.size() < 2)
        m_edges.clear(); // the last sub-piece went
}

int DText::GetSubPieceWidth(HDC dc, int flag, int i)
{
    if (m_edges.empty())
        InitSubPieces(dc, flag);
    if (i < 0 || i >= GetSubPieceCount())
        return 0;
    const size_t at = static_cast<size_t>(i);
    return static_cast<int>(m_edges[at + 1].width - m_edges[at].width);
}

int DText::GetSubPieceChars(HDC dc, int flag, int i)
{
    if (m_edges.empty())
        InitSubPieces(dc, flag);
    if (i < 0 || i >= GetSubPieceCount())
        return 0;
    const size_t at = static_cast<size_t>(i);
    return m_edges[at + 1].start - m_edges[at].start;
}

int DText::GetSubPieceNumber(HDC dc, int flag, int n)
{
    if (m_edges.empty())
        InitSubPieces(dc, flag);
    if (m_edges.empty())
        return 0;
    // The sub-piece that holds byte n: the last edge at or before it; the count past the end.
    auto after = std::upper_bound(m_edges.begin() + 1, m_edges.end(), n,
        [](int value, const SubPieceEdge& edge) { return value < edge.start; });
    return static_cast<int>(after - m_edges.begin()) - 1;
}

// The widths of whole sub-pieces from `from` to `to`, found by halving over their edges.
int DText::GetExistingWidth(int from, int to, long* width) const
{
    if (m_edges.empty())
        return 0;
    if (to < 0)
        to = static_cast<int>(m_text.size());
    // The line breaker asks for word after word and blank after blank: the edge where the last
    // width ended is tried first, and the one after the start for the end.
    auto edge = [&](int offset, size_t hint) {
        hint = std::min(hint, m_edges.size() - 1);
        if (m_edges[hint].start == offset)
            return hint;
        auto it = std::lower_bound(m_edges.begin(), m_edges.end(), offset,
            [](const SubPieceEdge& e, int value) { return e.start < value; });
        return it != m_edges.end() && it->start == offset ? static_cast<size_t>(it - m_edges.begin())
                                                          : m_edges.size();
    };
    const size_t first = edge(from, m_lastEdge);
    const size_t last = first < m_edges.size() ? edge(to, first + 1) : m_edges.size();
    if (last >= m_edges.size() || last <= first)
        return 0;
    m_lastEdge = last;
    *width = static_cast<int>(m_edges[last].width - m_edges[first].width);
    return 1;
}

int DText::GetWidth(WP_METRICS_MODE, HDC dc, int flag, int, int from, int to)
{
    // Words and blanks are measured once and kept; layouts after an edit read them again. The
    // run's own measures stay as they are: a layout reads them before and after.
    if (m_edges.empty() && dc && m_hasText)
        BuildSubPieces(dc, flag);
    long existing = 0;
    if (GetExistingWidth(from, to, &existing)) {
        if (existing > 0)
            return static_cast<int>(existing);
        InitSubPieces(dc, flag);
    }
    if (!dc)
        return 0;
    if (from < 0 && to < 0) {
        if (const DMetrics* record = DPiece::GetMetrics())
            return record->width;
    }
    from = std::max(from, 0);
    if (to < 0 || to > GetStrLength())
        to = GetStrLength();
    return MeasureBytes(dc, flag, from, to);
}

void DText::Draw(DPaint* paint, int from, int to)
{
    if (!paint || !paint->dc || !m_hasText)
        return;
    int advance = -1;
    if (from < 0 && to < 0) {
        if (const DMetrics* record = DPiece::GetMetrics())
            advance = record->width;
    }
    from = std::max(from, 0);
    if (to < 0 || to > GetStrLength())
        to = GetStrLength();
    if (to <= from)
        return;
    LOGFONTA font {};
    GetLogFont(&font);
    const char* text = m_text.data() + from;
    const int count = to - from;
    HDC dc = paint->dc;
    SIZE size {};
    if (paint->deviceTextOutput && IsTextOutMode()) {
        gdi::GdiObject<HFONT> created(CreateFontIndirectA(&font));
        gdi::ScopedSelect select(dc, created);
        COLORREF textColour = 0;
        COLORREF background = kLeaveColour;
        const int mode = GetColors(&textColour, &background);
        // 0xFFFFFFFF, for either colour, leaves the DC's as it is.
        const bool ownText = textColour != kLeaveColour;
        const bool ownBackground = background != kLeaveColour;
        const COLORREF oldText = ownText ? SetTextColor(dc, textColour) : 0;
        const int oldMode = SetBkMode(dc, mode);
        const COLORREF oldBackground = ownBackground ? SetBkColor(dc, background) : 0;
        TextOutA(dc, paint->current.x, paint->current.y, text, count);
        if (ownBackground)
            SetBkColor(dc, oldBackground);
        SetBkMode(dc, oldMode);
        if (ownText)
            SetTextColor(dc, oldText);
        if (advance < 0 && !paint->dcUpdatesPosition && GetTextExtentPoint32A(dc, text, count, &size))
            advance = size.cx;
    } else {
        V_TextOut(
            dc, paint->current.x, paint->current.y, text, count, &font, paint->xReversed, paint->yReversed);
        if (advance < 0 && !paint->dcUpdatesPosition
            && V_GetTextExtentPoint(dc, text, count, &size, &font, paint->xReversed, paint->yReversed))
            advance = size.cx;
    }
    if (!paint->dcUpdatesPosition && advance > 0)
        paint->current.x += advance;
}
