// Surfaces: owned or viewed 32-bit pixel rectangles, with clipped copy and fill.
#include <platform/GdiSurface.h>

#include "Raster.h"

#include <algorithm>
#include <cstring>

namespace gdi {

Surface::Surface(LONG width, LONG height, Pixel fill)
    : m_width(std::max<LONG>(width, 0))
    , m_height(std::max<LONG>(height, 0))
    , m_owned(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), fill)
    , m_first(m_owned.data())
    , m_stride(static_cast<ptrdiff_t>(m_width) * sizeof(Pixel))
{
}

Surface::Surface(LONG width, LONG height, Pixel* firstRow, ptrdiff_t strideBytes)
    : m_width(width)
    , m_height(height)
    , m_first(firstRow)
    , m_stride(strideBytes)
{
}

Surface::Surface(Surface&& other) noexcept
{
    *this = std::move(other);
}

Surface& Surface::operator=(Surface&& other) noexcept
{
    if (this == &other)
        return *this;
    const bool ownedByOther = other.m_first == other.m_owned.data() && !other.m_owned.empty();
    m_width = other.m_width;
    m_height = other.m_height;
    m_owned = std::move(other.m_owned);
    m_first = ownedByOther ? m_owned.data() : other.m_first;
    m_stride = other.m_stride;
    m_monochrome = other.m_monochrome;
    other.m_width = other.m_height = 0;
    other.m_first = nullptr;
    other.m_stride = 0;
    return *this;
}

void Surface::CopyFrom(const Surface& src, RECT srcRect, LONG x, LONG y)
{
    // Clip the source rectangle to the source, then the destination to this surface, and move
    // the source rectangle by what the destination lost.
    srcRect = Intersect(srcRect, src.Bounds());
    RECT dst = Offset(srcRect, x - srcRect.left, y - srcRect.top);
    RECT clipped = Intersect(dst, Bounds());
    if (gdi::IsEmpty(clipped))
        return;
    const LONG sx = srcRect.left + (clipped.left - dst.left);
    const LONG sy = srcRect.top + (clipped.top - dst.top);
    const LONG w = clipped.right - clipped.left;
    const LONG h = clipped.bottom - clipped.top;
    // Within one surface the rectangles may overlap: walk rows bottom-up when moving down, and
    // move each row with memmove.
    const bool downward = &src == this && clipped.top > sy;
    for (LONG i = 0; i < h; ++i) {
        const LONG row = downward ? h - 1 - i : i;
        std::memmove(Row(clipped.top + row) + clipped.left, src.Row(sy + row) + sx, w * sizeof(Pixel));
    }
}

void Surface::Fill(RECT rc, Pixel color)
{
    rc = Intersect(rc, Bounds());
    if (gdi::IsEmpty(rc))
        return;
    for (LONG y = rc.top; y < rc.bottom; ++y)
        std::fill(Row(y) + rc.left, Row(y) + rc.right, color);
}

} // namespace gdi
