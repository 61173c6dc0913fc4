// DTLine's drawing: the background through the envelope, then per character the effect planes
// from the farthest to the nearest, the depth effect's shaded block, and the faces last.
#include <zqtext32/TLine.h>

#include "CharOutline.h"
#include "OutlineGeometry.h"
#include "OutlineRecord.h"

#include <envelope/DShapeSpline.h>
#include <jv32/Drawing.h>
#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <pravane/kernel/Guards.h>
#include <win32/Gdi.h>
#include <win32/Kernel.h>

#include <algorithm>
#include <cmath>
#include <vector>

using textline::OutlineData;

namespace {

gdi::GdiObject<HPEN> MakePen(COLORREF outline, int width)
{
    return gdi::GdiObject<HPEN>(
        outline == kNoColor ? CreatePen(PS_NULL, 0, 0) : CreatePen(PS_SOLID, width, outline));
}

gdi::GdiObject<HBRUSH> MakeBrush(COLORREF fill)
{
    if (fill == kNoColor) {
        LOGBRUSH hollow { BS_HOLLOW, 0, 0 };
        return gdi::GdiObject<HBRUSH>(CreateBrushIndirect(&hollow));
    }
    return gdi::GdiObject<HBRUSH>(CreateSolidBrush(fill));
}

// The picture's points on the device: subdivided, then warped from the layout square.
OutlineData ToDevice(
    HDC dc, const OutlineData& picture, const RECT& layout, const RECT& target, const DShape& envelope)
{
    OutlineData flat = textline::FlattenOutline(dc, picture, layout, target);
    envelope.WarpPoints(layout, flat.points.data(), static_cast<int>(flat.points.size()));
    return flat;
}

void DrawOutline(HDC dc, const OutlineData& outline)
{
    if (outline.points.empty())
        return;
    if (outline.contourCounts.size() == 1) {
        Polygon(dc, outline.points.data(), outline.contourCounts[0]);
        return;
    }
    std::vector<INT> counts(outline.contourCounts.begin(), outline.contourCounts.end());
    PolyPolygon(dc, outline.points.data(), counts.data(), static_cast<int>(counts.size()));
}

// The side's colour: lightness moved toward the middle by how steep the side is.
COLORREF ShadeSide(COLORREF fill, double slope)
{
    const DWORD hls = RGBtoHLS(fill);
    int lightness = static_cast<int>(hls >> 8 & 0xFF);
    const int change = static_cast<int>(120 * slope);
    lightness = lightness >= 120 ? lightness - change : lightness + change;
    return HLStoRGB((hls & 0xFF00FFu) | static_cast<DWORD>(std::clamp(lightness, 0, 240)) << 8);
}

} // namespace

int DTLine::Draw(
    HDC dc, int left, int top, int width, int height, DShape* envelope, const void* change, int outlineOnly)
{
    RECT rect { left, top, left + width, top + height };
    DShapeSpline local;
    if (envelope) {
        local.CopyShape(envelope);
        RECT fit = gdi::Normalized(rect);
        local.FitToRect(&fit);
    } else {
        local.SetFromRect(rect.left, rect.top, rect.right, rect.bottom);
    }
    local.Recalc();

    DrawBackground(dc, &rect, &local, GetPlaneColor(0, 0, change, outlineOnly),
        GetPlaneColor(0, 1, change, outlineOnly));

    const int n = m_strText.GetLength();
    std::vector<kernel::GlobalMemory> faces(static_cast<size_t>(n));
    // Characters in the order their back planes overlap: from the end when the effect reaches
    // back toward the start.
    std::vector<int> starts;
    for (int at = 0; at < n;) {
        int length = 1;
        textline::CharCodeAt(m_strText, at, length);
        starts.push_back(at);
        at += length;
    }
    if ((!m_bVertical && m_effect.nParam1 < 0) || (m_bVertical && m_effect.nParam2 > 0))
        std::reverse(starts.begin(), starts.end());

    const int base = GetBaseEffect();
    const int mode = GetModeEffect();
    const int planes = GetEffectPlaneCount();
    const bool twoLayerDiffusion = base == 9 && mode == 7;
    const textline::CharOutliner outliner(m_lf);
    for (const int at : starts) {
        int length = 1;
        const UINT code = textline::CharCodeAt(m_strText, at, length);
        if (code == ' ')
            continue;
        const std::optional<OutlineData> outline = outliner.Outline(code);
        if (!outline)
            continue;
        kernel::GlobalMemory record(textline::StoreOutline(*outline));
        if (!record || !CreatePicture(dc, &rect, &local, record.Get(), at))
            continue;
        for (int k = planes; k >= 1; --k) {
            if (k == 1 && base != 7 && !twoLayerDiffusion && planes != 1) {
                faces[at].Reset(GetPicturePlane(1));
            } else if (base == 5) {
                DrawBlock(dc, &rect, &local, PenWidth(1, rect), change, outlineOnly);
            } else {
                kernel::GlobalMemory picture(GetPicturePlane(k));
                if (picture)
                    DrawPlane(dc, &rect, &local, picture.Get(), base, mode, k, PenWidth(k, rect), change,
                        outlineOnly);
            }
        }
    }
    for (kernel::GlobalMemory& face : faces)
        if (face)
            DrawPlane(dc, &rect, &local, face.Get(), 0, 0, 1, PenWidth(1, rect), change, outlineOnly);
    FreePicture();
    return 1;
}

int DTLine::CreatePicture(HDC dc, RECT* rect, DShape* envelope, HGLOBAL outline, int position)
{
    if (CreateLayoutMatrix(dc, rect, envelope, outline, position) && CreateEffectPicture(outline))
        return 1;
    FreePicture();
    return 0;
}

int DTLine::DrawBackground(HDC dc, RECT* rect, DShape* envelope, COLORREF outline, COLORREF fill)
{
    if (outline == kNoColor && fill == kNoColor)
        return 0;
    if (!envelope || !rect)
        return 1;
    gdi::GdiObject<HPEN> pen = MakePen(outline, 1);
    gdi::GdiObject<HBRUSH> brush = MakeBrush(fill);
    gdi::ScopedSaveDC saved(dc);
    SelectObject(dc, pen.Get());
    SelectObject(dc, brush.Get());
    RECT target = gdi::Normalized(*rect);
    envelope->Draw(CDC::FromHandle(dc), &target, TRUE);
    return 1;
}

int DTLine::DrawPlane(HDC dc, RECT* rect, DShape* envelope, HGLOBAL picture, int base, int mode, int plane,
    int penWidth, const void* change, int outlineOnly)
{
    COLORREF outline = GetPlaneColor(plane, 0, change, outlineOnly);
    COLORREF fill = GetPlaneColor(plane, 1, change, outlineOnly);
    if (base == 8 && plane == 2) {
        // The perspective lines: never filled, always seen.
        fill = kNoColor;
        if (outline & 0x80000000u)
            outline = 0;
    }
    if (mode == 7 && (base == 2 || base == 9) && plane >= 2)
        outline = fill;
    if (outline == kNoColor && fill == kNoColor)
        return 0;
    const std::optional<OutlineData> record = textline::LoadOutline(picture);
    if (!record || !envelope || !rect)
        return 0;
    gdi::GdiObject<HPEN> pen = MakePen(outline, penWidth);
    gdi::GdiObject<HBRUSH> brush = MakeBrush(fill);
    gdi::ScopedSaveDC saved(dc);
    SelectObject(dc, pen.Get());
    SelectObject(dc, brush.Get());
    DrawOutline(dc, ToDevice(dc, *record, m_rcLayout, *rect, *envelope));
    return 1;
}

void DTLine::DrawBlock(HDC dc, RECT* rect, DShape* envelope, int, const void* change, int outlineOnly)
{
    const COLORREF outline = GetPlaneColor(1, 0, change, outlineOnly);
    const COLORREF fill = GetPlaneColor(2, 1, change, outlineOnly);
    kernel::GlobalMemory backPicture(GetPicturePlane(2));
    if ((outline == kNoColor && fill == kNoColor) || !envelope || !rect)
        return;
    const std::optional<OutlineData> back = textline::LoadOutline(backPicture.Get());
    const std::optional<OutlineData> front = textline::LoadOutline(m_nPictures ? m_aPictures[0] : nullptr);
    if (!back || !front || back->points.empty() || front->points.empty())
        return;
    backPicture.Reset();

    // B, the back, and F, the same points moved onto the front face.
    OutlineData b = textline::FlattenOutline(dc, *back, m_rcLayout, *rect);
    if (b.points.empty())
        return;
    OutlineData f = b;
    const long long shiftX = static_cast<long long>(front->points[0].x & 0x7FFFFFFF) - b.points[0].x;
    const long long shiftY = static_cast<long long>(front->points[0].y) - b.points[0].y;
    for (POINT& pt : f.points)
        pt = { textline::Saturate(pt.x + shiftX), textline::Saturate(pt.y + shiftY) };
    envelope->WarpPoints(m_rcLayout, f.points.data(), static_cast<int>(f.points.size()));
    envelope->WarpPoints(m_rcLayout, b.points.data(), static_cast<int>(b.points.size()));

    // Sides further back along the extrusion are painted first.
    const long long dx = static_cast<long long>(b.points[0].x) - f.points[0].x;
    const long long dy = static_cast<long long>(b.points[0].y) - f.points[0].y;
    const int length = textline::TruncToLong(std::hypot(static_cast<double>(dx), static_cast<double>(dy)));
    std::vector<int> keys(f.points.size());
    for (size_t i = 0; i < f.points.size(); ++i)
        keys[i] = length ? MulDiv(f.points[i].x, static_cast<int>(dx), length)
                + MulDiv(f.points[i].y, static_cast<int>(dy), length)
                         : 0;
    std::vector<size_t> sides;
    size_t at = 0;
    for (const int32_t count : f.contourCounts) {
        for (int32_t i = 0; i + 1 < count; ++i)
            sides.push_back(at + static_cast<size_t>(i));
        at += static_cast<size_t>(count);
    }
    std::stable_sort(sides.begin(), sides.end(), [&](size_t x, size_t y) { return keys[x] < keys[y]; });

    gdi::ScopedSaveDC saved(dc);
    SelectObject(dc, GetStockObject(outlineOnly ? BLACK_PEN : NULL_PEN));
    for (const size_t i : sides) {
        POINT quad[4] = { f.points[i], f.points[i + 1], b.points[i + 1], b.points[i] };
        const double ex = static_cast<double>(f.points[i + 1].x) - f.points[i].x;
        const double ey = static_cast<double>(f.points[i + 1].y) - f.points[i].y;
        const double run = std::sqrt(ex * ex + ey * ey);
        const double slope = run > 0 ? std::abs(ey) / run : 0;
        gdi::GdiObject<HBRUSH> brush;
        if (fill != kNoColor && !outlineOnly)
            brush.Reset(CreateSolidBrush(ShadeSide(fill, slope)));
        SelectObject(dc, brush ? static_cast<HGDIOBJ>(brush.Get()) : GetStockObject(NULL_BRUSH));
        Polygon(dc, quad, 4);
        SelectObject(dc, GetStockObject(NULL_BRUSH));
    }
}
