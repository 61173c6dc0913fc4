// DTLine's effect pictures: the picture store, one picture per colour plane made from a
// character's outline by an effect matrix and the layout matrix, the cube's six pictures and the
// perspective's lines.
#include <zqtext32/TLine.h>

#include "OutlineGeometry.h"
#include "OutlineRecord.h"

#include <pravane/gdi/Rects.h>
#include <pravane/kernel/Guards.h>
#include <win32/Kernel.h>
#include <win32/Memory.h>

#include <algorithm>
#include <cmath>

using textline::Matrix;
using textline::OutlineData;

namespace {

// The user's percentages where a root needs them within -100..100: documents and the host may
// hold any value.
float Percent(int value)
{
    return static_cast<float>(std::clamp(value, -100, 100));
}

// Sums and differences of stored values, which may be anything, held to the int range.
int Wide(long long value)
{
    return textline::Saturate(value);
}

Matrix Shift(float dx, float dy)
{
    return { 1, 0, 0, 0, 1, 0, dx, dy, 1 };
}

HGLOBAL Transformed(const OutlineData& source, const Matrix& m)
{
    OutlineData copy = source;
    textline::TransformOutline(copy, m);
    return textline::StoreOutline(copy);
}

// The perspective's lines: a two-point contour from each on-curve point of the face to the same
// point of its far duplicate.
OutlineData PerspectiveLines(const OutlineData& face, const OutlineData& far)
{
    OutlineData lines;
    lines.blackTop = face.blackTop;
    lines.blackHeight = face.blackHeight;
    lines.advance = face.advance;
    lines.firstPointOffset = 24 + 4 * static_cast<int32_t>(face.points.size());
    const size_t count = std::min(face.points.size(), far.points.size());
    for (size_t i = 0; i < count; ++i) {
        if (textline::IsOffCurve(face.points[i]))
            continue;
        lines.points.push_back(face.points[i]);
        lines.points.push_back(far.points[i]);
        lines.contourCounts.push_back(2);
    }
    return lines;
}

} // namespace

int DTLine::AddPicture(HGLOBAL picture, int plane)
{
    if (!picture || m_nPictures >= kPlanes)
        return 1;
    m_aPictures[m_nPictures] = picture;
    m_aPictureKeys[m_nPictures] = plane;
    ++m_nPictures;
    return 0;
}

HGLOBAL DTLine::GetPicturePlane(int plane)
{
    for (int i = 0; i < m_nPictures; ++i) {
        if (m_aPictureKeys[i] != plane)
            continue;
        HGLOBAL picture = m_aPictures[i];
        std::copy(m_aPictures.begin() + i + 1, m_aPictures.begin() + m_nPictures, m_aPictures.begin() + i);
        std::copy(
            m_aPictureKeys.begin() + i + 1, m_aPictureKeys.begin() + m_nPictures, m_aPictureKeys.begin() + i);
        --m_nPictures;
        m_aPictures[m_nPictures] = nullptr;
        return picture;
    }
    return nullptr;
}

void DTLine::FreePicture()
{
    for (int i = 0; i < m_nPictures; ++i)
        GlobalFree(m_aPictures[i]);
    m_aPictures.fill(nullptr);
    m_nPictures = 0;
}

int DTLine::PenWidth(int plane, const RECT& rect) const
{
    const int width = m_aDrawWidths[static_cast<size_t>(std::clamp(plane, 0, kPlanes - 1))];
    const int pen = std::min(
        MulDiv(width, std::abs(gdi::Width(rect)), 10000), MulDiv(width, std::abs(gdi::Height(rect)), 10000));
    return std::max(pen, 0);
}

int DTLine::CreateEffectPicture(HGLOBAL record)
{
    FreePicture();
    // The widths drawing uses are worked out here, apart from the stored ones.
    for (int i = 0; i < kPlanes; ++i)
        m_aDrawWidths[i] = m_aWidths[1] < 2 ? 0 : m_aWidths[i];
    const int base = GetBaseEffect();
    if (base < 0 || base > 9)
        return 0;
    const int p1 = m_effect.nParam1;
    const int p2 = m_effect.nParam2;
    const int p3 = m_effect.nParam3;
    const int p4 = m_effect.nParam4;
    const bool diffusion = GetModeEffect() == 7;
    int offsets[4] = {};
    tagEFFECT effect = m_effect;
    const auto keep = [this](HGLOBAL picture, int plane) {
        if (AddPicture(picture, plane))
            GlobalFree(picture);
    };
    // The glyph itself, as plane 1.
    const auto face = [&] {
        tagEFFECT plain = m_effect;
        plain.nEffect = 0;
        keep(MakeEffect(record, &plain, nullptr), 1);
    };
    const auto layerOffsets = [&] {
        offsets[0] = MulDiv(10000, p1, 500);
        offsets[1] = -MulDiv(10000, p2, 500);
    };
    switch (base) {
    case 0:
        keep(MakeEffect(record, &effect, nullptr), 1);
        break;
    case 1:
        face();
        offsets[1] = MulDiv(Wide(100LL - p3), 10000, 200);
        keep(MakeEffect(record, &effect, offsets), 2);
        break;
    case 2:
        face();
        layerOffsets();
        if (diffusion) {
            m_aDrawWidths[2] = Wide(MulDiv(Wide(p1 + 100LL), 4200, 200) + 300LL + m_aDrawWidths[1]);
            offsets[0] = offsets[1] = 0;
        }
        keep(MakeEffect(record, &effect, offsets), 2);
        break;
    case 3:
    case 4: {
        if (base == 3) {
            // The glyph turns about a point of its own frame.
            const std::optional<OutlineData> outline = textline::LoadOutline(record);
            const int frameWidth = outline ? outline->advance : 0;
            offsets[0] = MulDiv(Wide(100LL - p3), frameWidth, 200) + m_rcEm.left;
            offsets[1] = MulDiv(Wide(100LL - p4), gdi::Height(m_rcEm), 200) + m_rcEm.top;
        } else {
            offsets[1] = MulDiv(Wide(100LL - p3), 10000, 200);
        }
        keep(MakeEffect(record, &effect, offsets), 1);
        break;
    }
    case 5:
        face();
        layerOffsets();
        effect.nEffect = 2;
        keep(MakeEffect(record, &effect, offsets), 2);
        break;
    case 6:
    case 8: {
        face();
        offsets[0] = m_rcLayout.left / 2 + m_rcLayout.right / 2;
        offsets[1] = m_rcLayout.top / 2 + m_rcLayout.bottom / 2;
        offsets[2] = MulDiv(m_szLayout.cx, p1, 200);
        offsets[3] = MulDiv(-m_szLayout.cy, p2, 200);
        effect.nEffect = 6;
        HGLOBAL duplicate = MakeEffect(record, &effect, offsets);
        if (base == 6) {
            keep(duplicate, 2);
            break;
        }
        // Plane 1 is the face just stored, first in the store.
        const std::optional<OutlineData> front
            = textline::LoadOutline(m_nPictures ? m_aPictures[0] : nullptr);
        const std::optional<OutlineData> far = textline::LoadOutline(duplicate);
        keep(duplicate, 3);
        if (front && far)
            keep(textline::StoreOutline(PerspectiveLines(*front, *far)), 2);
        break;
    }
    case 7:
        MakeEffectCube(record, &effect);
        break;
    case 9:
        face();
        layerOffsets();
        if (diffusion) {
            m_aDrawWidths[2] = Wide(MulDiv(Wide(p1 + 100LL), 1800, 200) + 300LL + m_aDrawWidths[1]);
            m_aDrawWidths[3] = Wide(2LL * m_aDrawWidths[2]);
            offsets[0] = offsets[1] = 0;
        }
        effect.nEffect = 2;
        keep(MakeEffect(record, &effect, offsets), 2);
        offsets[0] = Wide(2LL * offsets[0]);
        offsets[1] = Wide(2LL * offsets[1]);
        keep(MakeEffect(record, &effect, offsets), 3);
        break;
    }
    return 1;
}

HGLOBAL DTLine::MakeEffect(HGLOBAL record, tagEFFECT* effect, int* offsets)
{
    if (!effect)
        return nullptr;
    const int base = effect->nEffect % 10;
    if (base < 0 || base > 6)
        return nullptr;
    std::optional<OutlineData> outline = textline::LoadOutline(record);
    if (!outline)
        return nullptr;
    const float o0 = offsets ? static_cast<float>(offsets[0]) : 0.0f;
    const float o1 = offsets ? static_cast<float>(offsets[1]) : 0.0f;
    const float p1 = static_cast<float>(effect->nParam1);
    const float p2 = static_cast<float>(effect->nParam2);
    Matrix layout;
    std::copy(std::begin(m_matLayout), std::end(m_matLayout), layout.begin());
    Matrix m = textline::kIdentity;
    switch (base) {
    case 0:
        break;
    case 1:
        // A shear about the line y = o1 and a vertical scale that mirrors for negative p2.
        m[3] = -2 * p1 / 100;
        m[4] = 2 * p2 / 100;
        m[6] = -m[3] * o1;
        m[7] = o1 * (1 - m[4]);
        break;
    case 2:
    case 5:
        m = Shift(o0, o1);
        break;
    case 3: {
        // A turn about (o0, o1).
        const float turn = Percent(effect->nParam1);
        const float cosine = std::abs(turn) == 100 ? 0.0f : std::sqrt(1 - turn * turn / 10000);
        const float sine = turn / 100;
        m = { cosine, sine, 0, -sine, cosine, 0, o0 * (1 - cosine) + o1 * sine, o1 * (1 - cosine) - o0 * sine,
            1 };
        break;
    }
    case 4:
        if (effect->nParam4 != 0) {
            m[4] = 1 / std::sqrt(4 * p1 * p1 / 10000 + 1);
            m[3] = -2 * p1 * m[4] / 100;
            m[6] = -m[3] * o1;
            m[7] = o1 * (1 - m[4]);
        }
        break;
    case 6: {
        // The layout point reduced by 1/m22 about (o0, o1) and moved by (o2, o3).
        const float o2 = offsets ? static_cast<float>(offsets[2]) : 0.0f;
        const float o3 = offsets ? static_cast<float>(offsets[3]) : 0.0f;
        m[8] = std::exp2(static_cast<float>(effect->nParam3) / 30);
        m[6] = (o0 + o2) * m[8] - o0;
        m[7] = (o1 + o3) * m[8] - o1;
        return Transformed(*outline, textline::MultiplyMatrix(layout, m));
    }
    }
    if (base != 5)
        return Transformed(*outline, base == 0 ? layout : textline::MultiplyMatrix(m, layout));

    // The depth's band: each contour moved by L * M, then back along its source points by L.
    const Matrix moved = textline::MultiplyMatrix(layout, m);
    OutlineData band = *outline;
    band.points.clear();
    band.contourCounts.clear();
    size_t at = 0;
    for (const int32_t count : outline->contourCounts) {
        const size_t n = static_cast<size_t>(count);
        std::vector<POINT> contour(outline->points.begin() + at, outline->points.begin() + at + n);
        std::vector<POINT> front = contour;
        textline::TransformPoints(front.data(), front.data(), count, moved);
        std::vector<POINT> back(contour.rbegin(), contour.rend());
        textline::TransformPoints(back.data(), back.data(), count, layout);
        band.points.insert(band.points.end(), front.begin(), front.end());
        band.points.insert(band.points.end(), back.begin(), back.end());
        if (n)
            band.points.push_back(front.front());
        band.contourCounts.push_back(static_cast<int32_t>(2 * n + (n ? 1 : 0)));
        at += n;
    }
    band.firstPointOffset = band.PlainOffset();
    return textline::StoreOutline(band);
}

void DTLine::MakeEffectCube(HGLOBAL record, tagEFFECT* effect)
{
    const std::optional<OutlineData> glyph = textline::LoadOutline(record);
    if (!glyph || !effect)
        return;
    const OutlineData square = textline::RectangleOutline(m_rcUnits);
    const float s = static_cast<float>(m_nScale);
    const float left = static_cast<float>(m_rcUnits.left);
    const float right = static_cast<float>(m_rcUnits.right);
    const float top = static_cast<float>(m_rcUnits.top);
    const float bottom = static_cast<float>(m_rcUnits.bottom);
    Matrix layout;
    std::copy(std::begin(m_matLayout), std::end(m_matLayout), layout.begin());
    // Half size about the square's centre, then the layout.
    const Matrix half = textline::MultiplyMatrix({ 1, 0, 0, 0, 1, 0, s / 2, s / 2, 2 }, layout);
    const Matrix centred
        = Shift(static_cast<float>((static_cast<long long>(m_nScale) - glyph->advance) / 2), 0);
    const auto add = [&](const OutlineData& outline, const Matrix& m, int plane) {
        HGLOBAL picture = Transformed(outline, m);
        if (AddPicture(picture, plane))
            GlobalFree(picture);
    };
    const float p1 = static_cast<float>(effect->nParam1);
    const float p2 = static_cast<float>(effect->nParam2);
    if (const float e = p2 / 200; e != 0) {
        // The top or bottom face.
        const Matrix c
            = { 1, 0, 0, -e * p1 / p2, e, 0, e * p1 / p2 * bottom, (e > 0 ? top : bottom) - bottom * e, 1 };
        const Matrix face = textline::MultiplyMatrix(c, half);
        add(square, face, 6);
        add(*glyph, textline::MultiplyMatrix(centred, face), 5);
    }
    if (const float e = p1 / 200; e != 0) {
        // The side face.
        const Matrix c
            = { e, -e * p2 / p1, 0, 0, 1, 0, (e > 0 ? right : left) - left * e, e * p2 / p1 * left, 1 };
        const Matrix face = textline::MultiplyMatrix(c, half);
        add(square, face, 4);
        add(*glyph, textline::MultiplyMatrix(centred, face), 3);
    }
    add(square, half, 2);
    add(*glyph, textline::MultiplyMatrix(centred, half), 1);
}
