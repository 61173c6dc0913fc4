// FillRectSemiTransparent: a rectangle hatched with one-pixel lines of one colour, which lets
// what is below show between the lines.
#include <jv32/Drawing.h>

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>

namespace {

enum class Pattern { Vertical = 1, Horizontal, Grid, Falling, Rising, FallingWide, Crossed };

// The device box lines are drawn in; lines are clipped to it here, so that a huge rectangle
// costs no more than its visible part.
struct Box {
    int64_t left, top, right, bottom; // right and bottom excluded
};

// Calls draw(i) for i = 0, step, 2 * step, ... below `limit`, skipping those outside [lo, hi].
template <class Draw>
void ForEachStep(int64_t step, int64_t limit, int64_t lo, int64_t hi, Draw draw)
{
    int64_t first = std::max<int64_t>(lo, 0);
    first = (first + step - 1) / step * step;
    int64_t last = std::min(hi, limit - 1);
    for (int64_t i = first; i <= last; i += step)
        draw(i);
}

void Line(HDC dc, int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
    MoveToEx(dc, static_cast<int>(x0), static_cast<int>(y0), nullptr);
    LineTo(dc, static_cast<int>(x1), static_cast<int>(y1));
}

class Hatcher {
public:
    Hatcher(HDC dc, const Box& rect, const Box& clip, int64_t gap)
        : m_dc(dc)
        , m_rect(rect)
        , m_clip(clip)
        , m_gap(gap)
    {
    }

    // Vertical lines at x = right - i.
    void Verticals(int64_t step)
    {
        ForEachStep(step, Width(), m_rect.right - (m_clip.right - 1), m_rect.right - m_clip.left,
            [&](int64_t i) { Line(m_dc, m_rect.right - i, m_clip.top, m_rect.right - i, m_clip.bottom); });
    }

    // Horizontal lines at y = top + i.
    void Horizontals(int64_t step)
    {
        ForEachStep(step, Height(), m_clip.top - m_rect.top, m_clip.bottom - 1 - m_rect.top,
            [&](int64_t i) { Line(m_dc, m_clip.left, m_rect.top + i, m_clip.right, m_rect.top + i); });
    }

    // Lines from (right - i, top) to (right - i + h, bottom): x - y = c for c = right - top - i.
    void FallingLines(int64_t step)
    {
        const int64_t c0 = m_rect.right - m_rect.top;
        ForEachStep(step, Width() + Height(), c0 - (m_clip.right - 1 - m_clip.top),
            c0 - (m_clip.left - (m_clip.bottom - 1)), [&](int64_t i) {
                int64_t c = c0 - i;
                int64_t y0 = std::max(m_clip.top, m_clip.left - c);
                int64_t y1 = std::min(m_clip.bottom - 1, m_clip.right - 1 - c);
                if (y0 <= y1)
                    Line(m_dc, y0 + c, y0, y1 + c + 1, y1 + 1); // LineTo leaves out its end
            });
    }

    // Lines from (left + i, top) to (left + i - h, bottom): x + y = c for c = left + top + i.
    void RisingLines(int64_t step)
    {
        const int64_t c0 = m_rect.left + m_rect.top;
        ForEachStep(step, Width() + Height(), m_clip.left + m_clip.top - c0,
            m_clip.right - 1 + m_clip.bottom - 1 - c0, [&](int64_t i) {
                int64_t c = c0 + i;
                int64_t y0 = std::max(m_clip.top, c - (m_clip.right - 1));
                int64_t y1 = std::min(m_clip.bottom - 1, c - m_clip.left);
                if (y0 <= y1)
                    Line(m_dc, c - y0, y0, c - y1 - 1, y1 + 1);
            });
    }

    void Draw(Pattern pattern)
    {
        switch (pattern) {
        case Pattern::Vertical:
            Verticals(m_gap + 2);
            break;
        case Pattern::Horizontal:
            Horizontals(m_gap + 2);
            break;
        case Pattern::Grid:
            Verticals(m_gap + 2);
            Horizontals(m_gap + 2);
            break;
        case Pattern::Falling:
            FallingLines(m_gap + 2);
            break;
        case Pattern::Rising:
            RisingLines(m_gap + 3);
            break;
        case Pattern::FallingWide:
            FallingLines(m_gap + 3);
            break;
        case Pattern::Crossed:
            RisingLines(m_gap + 3);
            FallingLines(m_gap + 3);
            break;
        }
    }

private:
    int64_t Width() const { return gdi::Width(m_rect); }
    int64_t Height() const { return gdi::Height(m_rect); }

    HDC m_dc;
    Box m_rect;
    Box m_clip;
    int64_t m_gap;
};

} // namespace

int FillRectSemiTransparent(HDC dc, int left, int top, int right, int bottom, COLORREF color, int style)
{
    const int pattern = LOWORD(style);
    if (pattern < static_cast<int>(Pattern::Vertical) || pattern > static_cast<int>(Pattern::Crossed) || !dc)
        return 0;
    const int64_t gap = HIWORD(style);
    const gdi::ScopedSaveDC saved(dc);
    if (!saved)
        return 0;
    // Ordered after the conversion to device units, so that a mapping whose y axis points up
    // (or a negative extent) still gives a box with top above bottom.
    POINT corners[2] = { { left, top }, { right, bottom } };
    LPtoDP(dc, corners, 2);
    const Box rect { std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
        std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y) };
    SetMapMode(dc, MM_TEXT);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    const gdi::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, color));
    const gdi::ScopedSelect selectPen(dc, pen);
    RECT clip {};
    if (pen
        && InterClipRect(dc, static_cast<int>(rect.left), static_cast<int>(rect.top),
               static_cast<int>(rect.right), static_cast<int>(rect.bottom), nullptr, nullptr)
            != NULLREGION
        && GetClipBox(dc, &clip) != NULLREGION) {
        Hatcher(dc, rect, { clip.left, clip.top, clip.right, clip.bottom }, gap)
            .Draw(static_cast<Pattern>(pattern));
    }
    return 1;
}
