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

// The figures CreateLayoutMatrix's steps hand on to one another, in layout or outline units.
struct DTLine::LayoutWork {
    int n = 0; // characters
    int a = 0; // the character being laid out
    int base = 0; // the base effect
    bool vertical = false;
    std::vector<int> w, h; // each character's cell
    int wMax = 0, hMax = 0;
    float cx = 0, cy = 0; // how far a diffusion reaches, then the scale to layout units
    RECT area {}; // the fill area A
    RECT frame {}; // the character's frame F
    long long l = 0, m = 0, o = 0, t = 0; // what the effect adds left, right, above, below
    long long x0 = 0, y0 = 0; // a turned glyph's place in its cell
    long long blockWidth = 0, blockHeight = 0;
    long long spacing = 0;
};

int DTLine::CreateLayoutMatrix(HDC dc, RECT* rect, DShape* envelope, HGLOBAL outline, int position)
{
    LayoutWork work;
    work.n = m_strText.GetLength();
    work.a = std::clamp(position, 0, std::max(work.n - 1, 0));
    work.base = GetBaseEffect();
    work.vertical = m_bVertical != 0;
    const std::optional<OutlineData> character = textline::LoadOutline(outline);

    MeasureLayoutCells(work);
    PlaceLayoutFrame(work, character ? character->advance : 0);
    if (work.base == 6 || work.base == 8)
        MeasureDiffusionReach(work);
    else
        MeasurePlaneReach(work);
    if (work.base == 3)
        TurnLayoutCell(work);
    MeasureLayoutBlock(work);
    if (m_nAlign != 0 && rect)
        KeepLayoutProportions(work, dc, *rect, envelope);
    SetLayoutMatrix(work);
    return 1;
}

// 1, 2. The squares, the fill area A, and a cell per character: turned glyphs (effect 3) take
// the box of their turned advance, effect 7 a half square, the rest the advance by the em.
void DTLine::MeasureLayoutCells(LayoutWork& work)
{
    const int s = m_nScale;
    const LONG emWidth = gdi::Width(m_rcEm);
    const LONG emHeight = gdi::Height(m_rcEm);
    const auto advance
        = [&](int i) -> long long { return i < static_cast<int>(m_aAdvance.size()) ? m_aAdvance[i] : 0; };
    work.w.assign(static_cast<size_t>(std::max(work.n, 1)), 0);
    work.h.assign(work.w.size(), 0);
    m_rcUnits = { 0, 0, s, s };
    m_rcLayout = { 1000, 1000, 21000, 21000 };
    work.area = gdi::Inflate(m_rcLayout, -(gdi::Width(m_rcLayout)) / 20, -(gdi::Height(m_rcLayout)) / 20);
    m_szLayout = { gdi::Width(work.area), gdi::Height(work.area) };

    if (work.base == 3) {
        const float q = std::abs(std::clamp(m_effect.nParam1, -100, 100)) / 100.0f;
        const float r = std::sqrt(1 - q * q);
        for (int i = 0; i < work.n; ++i) {
            work.w[i] = TruncToLong(advance(i) * r + emHeight * q);
            work.h[i] = TruncToLong(advance(i) * q + emHeight * r);
            work.wMax = std::max(work.wMax, work.w[i]);
            work.hMax = std::max(work.hMax, work.h[i]);
        }
    } else if (work.base == 7) {
        work.wMax = work.hMax = s / 2;
        std::fill(work.w.begin(), work.w.end(), s / 2);
        std::fill(work.h.begin(), work.h.end(), s / 2);
    } else {
        if (work.base == 6 || work.base == 8) {
            work.cx = std::pow(m_effect.nParam1 / 30.0f, 2.0f);
            work.cy = std::pow(m_effect.nParam2 / 30.0f, 2.0f);
        }
        work.hMax = emHeight;
        work.wMax = emWidth;
        for (int i = 0; i < work.n; ++i) {
            work.w[i] = static_cast<int>(advance(i));
            work.h[i] = work.hMax;
        }
    }
}

// 3, 4. The identity, and the character's frame F.
void DTLine::PlaceLayoutFrame(LayoutWork& work, int recordAdvance)
{
    std::copy(textline::kIdentity.begin(), textline::kIdentity.end(), m_matLayout);
    work.frame = m_rcEm;
    if (work.base == 3)
        work.frame = { m_rcEm.left, m_rcEm.top, m_rcEm.left + recordAdvance, m_rcEm.bottom };
    else if (!work.vertical || work.base == 7)
        work.frame = { m_rcEm.left, m_rcEm.top, m_rcEm.left + work.w[work.a], m_rcEm.top + work.hMax };
}

// 5. How far a diffusion (effects 6 and 8) reaches beyond the unit square, drawn on the fill
// area and scaled by its strength: margins l, m, o, t, times the characters along the text.
void DTLine::MeasureDiffusionReach(LayoutWork& work)
{
    kernel::GlobalMemory box(textline::StoreOutline(textline::RectangleOutline(work.area)));
    CreateEffectPicture(box.Get());
    kernel::GlobalMemory last(GetPicturePlane(GetEffectPlaneCount()));
    RECT extent = PictureBounds(last.Get());
    FreePicture();
    MapPoints(&work.area, &m_rcUnits, reinterpret_cast<POINT*>(&extent), 2);
    const RECT reach = Union(m_rcUnits, extent);
    const long long left = TruncToLong((static_cast<double>(m_rcUnits.left) - reach.left) * work.cx);
    const long long right = TruncToLong((static_cast<double>(reach.right) - m_rcUnits.right) * work.cx);
    const long long above = TruncToLong((static_cast<double>(m_rcUnits.top) - reach.top) * work.cy);
    const long long below = TruncToLong((static_cast<double>(reach.bottom) - m_rcUnits.bottom) * work.cy);
    if (!work.vertical) {
        work.l = left * work.n;
        work.m = right * work.n;
        work.o = above;
        work.t = below;
    } else {
        const long long v = (gdi::Width(m_rcEm) - work.w[work.a]) / 2;
        work.l = left + v;
        work.m = right - v;
        work.o = above * work.n;
        work.t = below * work.n;
    }
}

// 5. How far the other effects' planes reach beyond the frame, drawn on it; the fill area
// shrinks by the widest outline.
void DTLine::MeasurePlaneReach(LayoutWork& work)
{
    const int base = work.base;
    kernel::GlobalMemory box(
        textline::StoreOutline(textline::RectangleOutline(base == 7 ? m_rcUnits : work.frame)));
    CreateEffectPicture(box.Get());
    int wmax = 0;
    RECT reach {};
    for (int k = GetEffectPlaneCount(); k >= 1; --k) {
        kernel::GlobalMemory picture(GetPicturePlane(k));
        if (!picture)
            continue;
        const RECT extent = PictureBounds(picture.Get());
        wmax = std::max(wmax, m_aDrawWidths[k]);
        reach = Union(reach, extent);
        if (k == 1 && base == 7)
            work.frame = extent;
    }
    FreePicture();
    work.area = gdi::Inflate(work.area, -wmax / std::clamp(work.n - 1, 1, 100), -wmax);
    m_szLayout = { gdi::Width(work.area), gdi::Height(work.area) };
    const long long v = work.vertical && base != 7 ? (gdi::Width(m_rcEm) - work.w[work.a]) / 2 : 0;
    work.l = work.frame.left + v - reach.left;
    work.m = static_cast<long long>(reach.right) - work.frame.right - v;
    work.o = static_cast<long long>(work.frame.top) - reach.top;
    work.t = static_cast<long long>(reach.bottom) - work.frame.bottom;
}

// 6. A turned glyph turns within its own cell: its frame is the cell, its margins its offset.
void DTLine::TurnLayoutCell(LayoutWork& work)
{
    work.x0 = work.l;
    if (!work.vertical) {
        work.frame.left = m_rcEm.left;
        work.frame.top = m_rcEm.top + (gdi::Height(m_rcEm) - work.hMax) / 2;
        work.frame.right = work.frame.left + work.w[work.a];
    } else {
        work.y0 = work.o;
        work.frame.left = m_rcEm.left + (gdi::Width(m_rcEm) - work.wMax) / 2;
        work.frame.top = m_rcEm.top;
        work.frame.right = work.frame.left + work.wMax;
    }
    work.frame.bottom = work.frame.top + work.hMax;
    work.l = work.m = work.o = work.t = 0;
}

// 7. The block: the cells one after the other with the spacing between them.
void DTLine::MeasureLayoutBlock(LayoutWork& work)
{
    work.spacing = MulDiv(m_nSpacing, m_nScale, 100);
    work.blockWidth = work.wMax;
    work.blockHeight = work.hMax;
    long long& along = work.vertical ? work.blockHeight : work.blockWidth;
    const std::vector<int>& sizes = work.vertical ? work.h : work.w;
    along = work.spacing * (work.n - 1);
    for (int i = 0; i < work.n; ++i)
        along += sizes[i];
}

// 8. Proportions kept: the block's shape within the target, turned to the envelope's top.
void DTLine::KeepLayoutProportions(LayoutWork& work, HDC dc, const RECT& target, DShape* envelope)
{
    float k = 1.0f;
    const long long aspectHeight = work.blockHeight + work.o + work.t;
    float aspect = aspectHeight != 0
        ? static_cast<float>(work.blockWidth + work.l + work.m) / static_cast<float>(aspectHeight)
        : 1.0f;
    RECT turned = target;
    if (envelope) {
        if (dc)
            k = AdjustAspect(dc, 1.0f, nullptr, nullptr, 17);
        turned = TurnedEnvelopeBounds(*envelope, target, k == 0 ? 1.0f : k);
    }
    if (dc)
        aspect = AdjustAspect(dc, aspect, nullptr, nullptr, 17);
    RECT shrunk = turned;
    if (aspect > 0)
        SetRectFloatAspect(&shrunk, aspect, m_nAlign | 0x20);
    MapPoints(&turned, &work.area, reinterpret_cast<POINT*>(&shrunk), 2);
    work.area = shrunk;
    m_szLayout = { gdi::Width(work.area), gdi::Height(work.area) };
}

// 9 to 12. The scale to the layout, the character's cell, and the matrix that maps its outline
// units into that cell.
void DTLine::SetLayoutMatrix(LayoutWork& work)
{
    const long long across = work.blockWidth + work.l + work.m;
    const long long down = work.blockHeight + work.o + work.t;
    const float cx = across != 0 ? static_cast<float>(m_szLayout.cx) / static_cast<float>(across) : 0.0f;
    const float cy = down != 0 ? static_cast<float>(m_szLayout.cy) / static_cast<float>(down) : 0.0f;
    const int a = work.a;
    m_szCell = { TruncToLong(work.w[a] * cx), TruncToLong(work.h[a] * cy) };
    long long before = 0;
    for (int i = 0; i < a; ++i)
        before += (work.vertical ? work.h[i] : work.w[i]) + work.spacing;
    const LONG left = textline::Saturate(
        static_cast<long long>(TruncToLong((work.vertical ? work.l : work.l + before) * cx))
        + work.area.left);
    const LONG top = textline::Saturate(
        static_cast<long long>(TruncToLong((work.vertical ? work.o + before : work.o) * cy)) + work.area.top);
    m_rcCell = { left, top, textline::Saturate(static_cast<long long>(left) + m_szCell.cx),
        textline::Saturate(static_cast<long long>(top) + m_szCell.cy) };
    const float m20 = m_rcCell.left - (work.frame.left - work.x0) * cx;
    const float m21 = m_rcCell.top - (work.frame.top - work.y0) * cy;
    const float matrix[9] = { cx, 0, 0, 0, cy, 0, m20, m21, 1 };
    std::copy(std::begin(matrix), std::end(matrix), m_matLayout);
}
