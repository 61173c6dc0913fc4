// Measuring and drawing a text run, and its run table: built from scratch, or updated by one
// character while the user types and deletes.
#include <jvword32/DText.h>

#include <jvword32/DWord.h>

#include <pravane/gdi/Guards.h>
#include <windows.h>

#include <algorithm>
#include <numeric>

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
    m_counts.clear();
    m_widths.clear();
    m_sums.clear();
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
    // One font made and selected for the whole run: making one for each word measured cost
    // more than the measuring when a long document is first laid out.
    LOGFONTA font {};
    GetLogFont(&font);
    const bool device = dc && UsesDeviceOutput(flag);
    gdi::GdiObject<HFONT> created(device ? CreateFontIndirectA(&font) : nullptr);
    gdi::ScopedSelect select(dc, created);
    int start = 0;
    for (int p = 0; p < length;) {
        const int next = p + CharSize(p);
        if (next >= length || IsBlankCharacter(next) != IsBlankCharacter(start)) {
            m_counts.push_back(next - start);
            m_widths.push_back(MeasureSelected(dc, device, font, start, std::min(next, length)));
            start = next;
        }
        p = next;
    }
}

// The character at p (one whole single-byte character) has just been inserted.
void DText::InsertSubChar(HDC dc, int flag, int p)
{
    ResetAllMetrics();
    m_sums.clear();
    if (m_counts.empty()) {
        InitSubPieces(dc, flag);
        return;
    }
    const bool blank = m_text[static_cast<size_t>(p)] == ' ';
    const int w = MeasureBytes(dc, flag, p, p + 1);
    const int length = GetStrLength();
    // The classes alternate from the first sub-piece's, which is the old first byte's.
    const bool firstBlank = p == 0 ? IsSpaceAt(1) : IsSpaceAt(0);
    auto isBlank = [&](size_t i) { return firstBlank != (i % 2 == 1); };
    auto join = [&](size_t i) {
        m_counts[i] += 1;
        m_widths[i] += w;
    };
    const size_t last = m_counts.size() - 1;
    if (p == 0) {
        if (isBlank(0) == blank) {
            join(0);
        } else {
            m_counts.insert(m_counts.begin(), 1);
            m_widths.insert(m_widths.begin(), w);
        }
        return;
    }
    if (p == length - 1) {
        if (isBlank(last) == blank) {
            join(last);
        } else {
            m_counts.push_back(1);
            m_widths.push_back(w);
        }
        return;
    }
    int start = 0;
    for (size_t i = 0; i <= last; ++i) {
        const int end = start + m_counts[i];
        if (p == end) {
            join(isBlank(i) == blank ? i : i + 1);
            return;
        }
        if (p < end) {
            if (isBlank(i) == blank) {
                join(i);
                return;
            }
            const int headWidth = MeasureBytes(dc, flag, start, p);
            const int tailCount = end - p;
            const int tailWidth = m_widths[i] - headWidth;
            m_counts[i] = p - start;
            m_widths[i] = headWidth;
            m_counts.insert(m_counts.begin() + static_cast<long>(i) + 1, { 1, tailCount });
            m_widths.insert(m_widths.begin() + static_cast<long>(i) + 1, { w, tailWidth });
            return;
        }
        start = end;
    }
}

// The character at p (one whole single-byte character) is about to be deleted.
void DText::DeleteSubChar(HDC dc, int flag, int p)
{
    ResetAllMetrics();
    m_sums.clear();
    if (m_counts.empty())
        InitSubPieces(dc, flag);
    if (m_counts.empty())
        return;
    const int w = MeasureBytes(dc, flag, p, p + 1);
    const size_t last = m_counts.size() - 1;
    size_t i = 0;
    for (int start = 0; i < last && p >= start + m_counts[i]; ++i)
        start += m_counts[i];
    if (m_counts[i] >= 2) {
        m_counts[i] -= 1;
        m_widths[i] -= w;
    } else if (i == 0 || i == last) {
        m_counts.erase(m_counts.begin() + static_cast<long>(i));
        m_widths.erase(m_widths.begin() + static_cast<long>(i));
    } else {
        // The neighbours, of one class, become one sub-piece.
        m_counts[i - 1] += m_counts[i + 1];
        m_widths[i - 1] += m_widths[i + 1];
        m_counts.erase(m_counts.begin() + static_cast<long>(i), m_counts.begin() + static_cast<long>(i) + 2);
        m_widths.erase(m_widths.begin() + static_cast<long>(i), m_widths.begin() + static_cast<long>(i) + 2);
    }
}

int DText::GetSubPieceWidth(HDC dc, int flag, int i)
{
    if (m_counts.empty())
        InitSubPieces(dc, flag);
    return i >= 0 && i < GetSubPieceCount() ? m_widths[static_cast<size_t>(i)] : 0;
}

int DText::GetSubPieceChars(HDC dc, int flag, int i)
{
    if (m_counts.empty())
        InitSubPieces(dc, flag);
    return i >= 0 && i < GetSubPieceCount() ? m_counts[static_cast<size_t>(i)] : 0;
}

int DText::GetSubPieceNumber(HDC dc, int flag, int n)
{
    if (m_counts.empty())
        InitSubPieces(dc, flag);
    int whole = 0;
    for (int covered = 0; whole < GetSubPieceCount(); ++whole) {
        covered += m_counts[static_cast<size_t>(whole)];
        if (covered > n)
            break;
    }
    return whole;
}

// The widths of whole sub-pieces from `from` to `to`, found by halving over their starts and
// summed from the running totals.
int DText::GetExistingWidth(int from, int to, long* width) const
{
    if (m_counts.empty())
        return 0;
    if (to < 0)
        to = static_cast<int>(m_text.size());
    if (m_sums.empty()) {
        m_sums.reserve(m_counts.size() + 1);
        m_sums.push_back({ 0, 0 });
        for (size_t i = 0; i < m_counts.size(); ++i)
            m_sums.push_back({ m_sums.back().start + m_counts[i], m_sums.back().width + m_widths[i] });
    }
    // The line breaker asks for word after word and blank after blank: the boundary where the
    // last width ended is tried first, and the one after the start for the end.
    auto boundary = [&](int offset, size_t hint) {
        hint = std::min(hint, m_sums.size() - 1);
        if (m_sums[hint].start == offset)
            return hint;
        auto it = std::lower_bound(m_sums.begin(), m_sums.end(), offset,
            [](const SubPieceSum& sum, int value) { return sum.start < value; });
        return it != m_sums.end() && it->start == offset ? static_cast<size_t>(it - m_sums.begin())
                                                         : m_sums.size();
    };
    const size_t first = boundary(from, m_lastSum);
    const size_t last = first < m_sums.size() ? boundary(to, first + 1) : m_sums.size();
    if (last >= m_sums.size() || last <= first)
        return 0;
    m_lastSum = last;
    *width = m_sums[last].width - m_sums[first].width;
    return 1;
}

int DText::GetWidth(WP_METRICS_MODE, HDC dc, int flag, int, int from, int to)
{
    // Words and blanks are measured once and kept; layouts after an edit read them again. The
    // run's own measures stay as they are: a layout reads them before and after.
    if (m_counts.empty() && dc && m_hasText)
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
