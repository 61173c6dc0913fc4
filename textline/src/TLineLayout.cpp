// DTLine's character layout: the text as a block of cells in the layout square, with room for
// what the effect adds, kept to its proportions or stretched, turned to follow the top of an
// envelope, ending in the matrix that maps one character's outline units to layout units.
#include <zqtext32/TLine.h>

#include "OutlineGeometry.h"
#include "OutlineRecord.h"

#include <envelope/DShape.h>
#include <jv32/Geometry.h>
#include <pravane/gdi/Rects.h>
#include <pravane/kernel/Guards.h>
#include <win32/Kernel.h>
#include <win32/Memory.h>

#include <algorithm>
#include <cmath>
#include <vector>

using textline::OutlineData;
using textline::TruncToLong;

namespace {

RECT Union(const RECT& a, const RECT& b)
{
    if (gdi::IsEmpty(a))
        return b;
    if (gdi::IsEmpty(b))
        return a;
    return { std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
        std::max(a.bottom, b.bottom) };
}

// The bounds of a picture's points, or an empty rectangle.
RECT PictureBounds(HGLOBAL picture)
{
    RECT bounds {};
    if (std::optional<OutlineData> outline = textline::LoadOutline(picture);
        outline && !outline->points.empty())
        SetBoundRect(&bounds, outline->points.data(), static_cast<int>(outline->points.size()));
    return bounds;
}

// The target turned so that the straight line through the envelope's top control points is
// level: the bounds of the twelve control points turned about the target's centre.
RECT TurnedEnvelopeBounds(DShape& envelope, const RECT& target, float k)
{
    POINT points[16] = {};
    const int count = std::min(envelope.GetPoints(points), 12);
    double sx = 0, sy = 0, sxy = 0, sxx = 0, syy = 0;
    for (int i = 0; i < 4; ++i) {
        const double x = points[i].x;
        const double y = points[i].y * static_cast<double>(k);
        sx += x;
        sy += y;
        sxy += x * y;
        sxx += x * x;
        syy += y * y;
    }
    double e = sxy - sx * sy / 4;
    double f = sxx - sx * sx / 4;
    double n = std::sqrt(e * e + f * f);
    if (n == 0) {
        // All four on one vertical line.
        e = syy - sy * sy / 4;
        f = sxy - sx * sy / 4;
        n = std::sqrt(e * e + f * f);
    }
    // Four points in one place give no direction: no turn.
    const double sine = n == 0 ? 0 : e / n;
    const double cosine = n == 0 ? 1 : f / n;
    const LONG x0 = (target.left + target.right) / 2;
    const LONG y0 = (target.top + target.bottom) / 2;
    for (int i = 0; i < count; ++i) {
        const double dx = points[i].x - x0;
        const double dy = points[i].y - y0;
        points[i] = { TruncToLong(x0 + dx * cosine + dy * sine * k),
            TruncToLong(dy * cosine - dx * sine / k + y0) };
    }
    RECT bounds = target;
    if (count > 0)
        SetBoundRect(&bounds, points, count);
    return bounds;
}

} // namespace

int DTLine::CreateLayoutMatrix(HDC dc, RECT* rect, DShape* envelope, HGLOBAL outline, int position)
{
    const int n = m_strText.GetLength();
    const int a = std::clamp(position, 0, std::max(n - 1, 0));
    const int s = m_nScale;
    const int base = GetBaseEffect();
    const bool vertical = m_bVertical != 0;
    const std::optional<OutlineData> character = textline::LoadOutline(outline);
    const int recordAdvance = character ? character->advance : 0;
    const auto advance
        = [&](int i) -> long long { return i < static_cast<int>(m_aAdvance.size()) ? m_aAdvance[i] : 0; };
    const LONG emWidth = gdi::Width(m_rcEm);
    const LONG emHeight = gdi::Height(m_rcEm);

    // 1. The squares and the fill area A.
    std::vector<int> w(static_cast<size_t>(std::max(n, 1)));
    std::vector<int> h(w.size());
    m_rcUnits = { 0, 0, s, s };
    m_rcLayout = { 1000, 1000, 21000, 21000 };
    RECT area = gdi::Inflate(m_rcLayout, -(gdi::Width(m_rcLayout)) / 20, -(gdi::Height(m_rcLayout)) / 20);
    m_szLayout = { gdi::Width(area), gdi::Height(area) };

    // 2. The cells.
    int wMax = 0;
    int hMax = 0;
    float cx = 0;
    float cy = 0;
    if (base == 3) {
        const float q = std::abs(std::clamp(m_effect.nParam1, -100, 100)) / 100.0f;
        const float r = std::sqrt(1 - q * q);
        for (int i = 0; i < n; ++i) {
            w[i] = TruncToLong(advance(i) * r + emHeight * q);
            h[i] = TruncToLong(advance(i) * q + emHeight * r);
            wMax = std::max(wMax, w[i]);
            hMax = std::max(hMax, h[i]);
        }
    } else if (base == 7) {
        wMax = hMax = s / 2;
        std::fill(w.begin(), w.end(), s / 2);
        std::fill(h.begin(), h.end(), s / 2);
    } else {
        if (base == 6 || base == 8) {
            cx = std::pow(m_effect.nParam1 / 30.0f, 2.0f);
            cy = std::pow(m_effect.nParam2 / 30.0f, 2.0f);
        }
        hMax = emHeight;
        wMax = emWidth;
        for (int i = 0; i < n; ++i) {
            w[i] = static_cast<int>(advance(i));
            h[i] = hMax;
        }
    }

    // 3, 4. The identity, and the character's frame F.
    std::copy(textline::kIdentity.begin(), textline::kIdentity.end(), m_matLayout);
    RECT frame = m_rcEm;
    if (base == 3)
        frame = { m_rcEm.left, m_rcEm.top, m_rcEm.left + recordAdvance, m_rcEm.bottom };
    else if (!vertical || base == 7)
        frame = { m_rcEm.left, m_rcEm.top, m_rcEm.left + w[a], m_rcEm.top + hMax };

    // 5. How far the effect reaches beyond the frame: margins l, m, o, t.
    long long l = 0, m = 0, o = 0, t = 0;
    RECT reach {};
    if (base == 6 || base == 8) {
        kernel::GlobalMemory box(textline::StoreOutline(textline::RectangleOutline(area)));
        CreateEffectPicture(box.Get());
        kernel::GlobalMemory last(GetPicturePlane(GetEffectPlaneCount()));
        RECT extent = PictureBounds(last.Get());
        FreePicture();
        MapPoints(&area, &m_rcUnits, reinterpret_cast<POINT*>(&extent), 2);
        reach = Union(m_rcUnits, extent);
        const long long left = TruncToLong((static_cast<double>(m_rcUnits.left) - reach.left) * cx);
        const long long right = TruncToLong((static_cast<double>(reach.right) - m_rcUnits.right) * cx);
        const long long above = TruncToLong((static_cast<double>(m_rcUnits.top) - reach.top) * cy);
        const long long below = TruncToLong((static_cast<double>(reach.bottom) - m_rcUnits.bottom) * cy);
        if (!vertical) {
            l = left * n;
            m = right * n;
            o = above;
            t = below;
        } else {
            const long long v = (emWidth - w[a]) / 2;
            l = left + v;
            m = right - v;
            o = above * n;
            t = below * n;
        }
    } else {
        kernel::GlobalMemory box(
            textline::StoreOutline(textline::RectangleOutline(base == 7 ? m_rcUnits : frame)));
        CreateEffectPicture(box.Get());
        int wmax = 0;
        for (int k = GetEffectPlaneCount(); k >= 1; --k) {
            kernel::GlobalMemory picture(GetPicturePlane(k));
            if (!picture)
                continue;
            const RECT extent = PictureBounds(picture.Get());
            wmax = std::max(wmax, m_aDrawWidths[k]);
            reach = Union(reach, extent);
            if (k == 1 && base == 7)
                frame = extent;
        }
        FreePicture();
        area = gdi::Inflate(area, -wmax / std::clamp(n - 1, 1, 100), -wmax);
        m_szLayout = { gdi::Width(area), gdi::Height(area) };
        const long long v = vertical && base != 7 ? (emWidth - w[a]) / 2 : 0;
        l = frame.left + v - reach.left;
        m = static_cast<long long>(reach.right) - frame.right - v;
        o = static_cast<long long>(frame.top) - reach.top;
        t = static_cast<long long>(reach.bottom) - frame.bottom;
    }

    // 6. A turned glyph turns within its own cell.
    long long x0 = 0;
    long long y0 = 0;
    if (base == 3) {
        x0 = l;
        if (!vertical) {
            frame.left = m_rcEm.left;
            frame.top = m_rcEm.top + (emHeight - hMax) / 2;
            frame.right = frame.left + w[a];
            frame.bottom = frame.top + hMax;
        } else {
            y0 = o;
            frame.left = m_rcEm.left + (emWidth - wMax) / 2;
            frame.top = m_rcEm.top;
            frame.right = frame.left + wMax;
            frame.bottom = frame.top + hMax;
        }
        l = m = o = t = 0;
    }

    // 7. The block.
    const long long spacing = MulDiv(m_nSpacing, s, 100);
    long long blockWidth = wMax;
    long long blockHeight = hMax;
    if (!vertical) {
        blockWidth = spacing * (n - 1);
        for (int i = 0; i < n; ++i)
            blockWidth += w[i];
    } else {
        blockHeight = spacing * (n - 1);
        for (int i = 0; i < n; ++i)
            blockHeight += h[i];
    }

    // 8. Proportions kept: the block's shape within the target, turned to the envelope's top.
    if (m_nAlign != 0 && rect) {
        float k = 1.0f;
        const long long aspectHeight = blockHeight + o + t;
        float aspect = aspectHeight != 0
            ? static_cast<float>(blockWidth + l + m) / static_cast<float>(aspectHeight)
            : 1.0f;
        RECT turned = *rect;
        if (envelope) {
            if (dc)
                k = AdjustAspect(dc, 1.0f, nullptr, nullptr, 17);
            turned = TurnedEnvelopeBounds(*envelope, *rect, k == 0 ? 1.0f : k);
        }
        if (dc)
            aspect = AdjustAspect(dc, aspect, nullptr, nullptr, 17);
        RECT shrunk = turned;
        if (aspect > 0)
            SetRectFloatAspect(&shrunk, aspect, m_nAlign | 0x20);
        MapPoints(&turned, &area, reinterpret_cast<POINT*>(&shrunk), 2);
        area = shrunk;
        m_szLayout = { gdi::Width(area), gdi::Height(area) };
    }

    // 9 to 12. Scale, the cell, and the matrix.
    const long long across = blockWidth + l + m;
    const long long down = blockHeight + o + t;
    cx = across != 0 ? static_cast<float>(m_szLayout.cx) / static_cast<float>(across) : 0.0f;
    cy = down != 0 ? static_cast<float>(m_szLayout.cy) / static_cast<float>(down) : 0.0f;
    m_szCell = { TruncToLong(w[a] * cx), TruncToLong(h[a] * cy) };
    long long before = 0;
    for (int i = 0; i < a; ++i)
        before += (vertical ? h[i] : w[i]) + spacing;
    const LONG left = textline::Saturate(
        static_cast<long long>(TruncToLong((vertical ? l : l + before) * cx)) + area.left);
    const LONG top = textline::Saturate(
        static_cast<long long>(TruncToLong((vertical ? o + before : o) * cy)) + area.top);
    m_rcCell = { left, top, textline::Saturate(static_cast<long long>(left) + m_szCell.cx),
        textline::Saturate(static_cast<long long>(top) + m_szCell.cy) };
    const float m20 = m_rcCell.left - (frame.left - x0) * cx;
    const float m21 = m_rcCell.top - (frame.top - y0) * cy;
    const float matrix[9] = { cx, 0, 0, 0, cy, 0, m20, m21, 1 };
    std::copy(std::begin(matrix), std::end(matrix), m_matLayout);
    return 1;
}
