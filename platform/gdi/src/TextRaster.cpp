// Glyph outlines placed along a baseline and rendered by FreeType's anti-aliasing rasteriser
// into one coverage mask.
#include "TextRaster.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

namespace gdi {
namespace {

FT_Pos To26Dot6(double v)
{
    return static_cast<FT_Pos>(std::lround(v * 64));
}

// Outlines in FreeType's space: 26.6 pixels with y upwards, so FreeType y = -device y.
class OutlineSet {
public:
    OutlineSet() = default;
    OutlineSet(const OutlineSet&) = delete;
    OutlineSet& operator=(const OutlineSet&) = delete;
    ~OutlineSet()
    {
        for (FT_Outline& outline : m_outlines)
            FT_Outline_Done(FontLibrary(), &outline);
    }

    // A copy of `source`, which stays the caller's; null when FreeType is out of memory.
    FT_Outline* Add(const FT_Outline& source)
    {
        FT_Outline copy {};
        if (FT_Outline_New(FontLibrary(), source.n_points, source.n_contours, &copy) != 0)
            return nullptr;
        FT_Outline_Copy(&source, &copy);
        m_outlines.push_back(copy);
        return &m_outlines.back();
    }

    void AddPolygon(std::span<const DevicePoint> points)
    {
        if (points.size() < 3)
            return;
        FT_Outline outline {};
        const auto n = static_cast<FT_Int>(points.size());
        if (FT_Outline_New(FontLibrary(), n, 1, &outline) != 0)
            return;
        for (FT_Int i = 0; i < n; ++i) {
            outline.points[i] = { To26Dot6(points[i].x), To26Dot6(-points[i].y) };
            outline.tags[i] = FT_CURVE_TAG_ON;
        }
        outline.contours[0] = static_cast<short>(n - 1);
        m_outlines.push_back(outline);
    }

    // Renders every outline, limited to the device rectangle `clip` when one is given.
    CoverageMask Render(const RECT* clip)
    {
        FT_BBox total { LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN };
        for (const FT_Outline& outline : m_outlines) {
            FT_BBox box;
            FT_Outline_Get_CBox(&outline, &box);
            total = { std::min(total.xMin, box.xMin), std::min(total.yMin, box.yMin),
                std::max(total.xMax, box.xMax), std::max(total.yMax, box.yMax) };
        }
        if (total.xMin >= total.xMax || total.yMin >= total.yMax)
            return {};
        FT_Pos x0 = total.xMin >> 6, y0 = total.yMin >> 6;
        FT_Pos x1 = (total.xMax + 63) >> 6, y1 = (total.yMax + 63) >> 6;
        if (clip) {
            x0 = std::max<FT_Pos>(x0, clip->left);
            x1 = std::min<FT_Pos>(x1, clip->right);
            y0 = std::max<FT_Pos>(y0, -static_cast<FT_Pos>(clip->bottom));
            y1 = std::min<FT_Pos>(y1, -static_cast<FT_Pos>(clip->top));
        }
        if (x0 >= x1 || y0 >= y1)
            return {};
        CoverageMask mask;
        mask.box = { static_cast<LONG>(x0), static_cast<LONG>(-y1), static_cast<LONG>(x1),
            static_cast<LONG>(-y0) };
        mask.alpha.assign(static_cast<size_t>(x1 - x0) * static_cast<size_t>(y1 - y0), 0);

        Target target { mask.alpha.data(), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0) };
        FT_Raster_Params params {};
        params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
        params.gray_spans = &Target::Spans;
        params.user = &target;
        params.clip_box = { 0, 0, target.width, target.height };
        for (FT_Outline& outline : m_outlines) {
            FT_Outline_Translate(&outline, -x0 * 64, -y0 * 64);
            FT_Outline_Render(FontLibrary(), &outline, &params);
        }
        return mask;
    }

private:
    struct Target {
        uint8_t* alpha;
        int width;
        int height;
        // Adds coverage, so that glyphs meeting inside a pixel fill it as one shape would.
        static void Spans(int y, int count, const FT_Span* spans, void* user)
        {
            auto* t = static_cast<Target*>(user);
            if (y < 0 || y >= t->height)
                return;
            uint8_t* row = t->alpha + static_cast<size_t>(t->height - 1 - y) * t->width;
            for (int i = 0; i < count; ++i) {
                int left = std::max(0, static_cast<int>(spans[i].x));
                int right = std::min(t->width, spans[i].x + static_cast<int>(spans[i].len));
                for (int x = left; x < right; ++x)
                    row[x] = static_cast<uint8_t>(std::min(255, row[x] + spans[i].coverage));
            }
        }
    };

    std::vector<FT_Outline> m_outlines;
};

// A bar along the baseline (underline, strike-out) from the origin over `length` pixels,
// centred `offset` pixels above the baseline.
void AddBar(OutlineSet& set, const GlyphRun& run, double length, double offset, double thickness)
{
    const DevicePoint u = BaselineDirection(run.font->Escapement());
    const DevicePoint d = DescentDirection(run.font->Escapement());
    // Upright bars sit on whole pixels so that they stay crisp.
    double top = -offset - thickness / 2;
    if (run.font->Escapement() % 3600 == 0)
        top = std::round(top);
    const double bottom = top + thickness;
    auto at = [&](double s, double t) {
        return DevicePoint { run.origin.x + u.x * s + d.x * t, run.origin.y + u.y * s + d.y * t };
    };
    const DevicePoint corners[] = { at(0, top), at(length, top), at(length, bottom), at(0, bottom) };
    set.AddPolygon(corners);
}

} // namespace

DevicePoint BaselineDirection(LONG escapement)
{
    const double angle = escapement / 10.0 * std::numbers::pi / 180;
    return { std::cos(angle), -std::sin(angle) };
}

DevicePoint DescentDirection(LONG escapement)
{
    const double angle = escapement / 10.0 * std::numbers::pi / 180;
    return { std::sin(angle), std::cos(angle) };
}

CoverageMask RasterizeRun(const GlyphRun& run, const RECT* clip)
{
    const RealizedFont& font = *run.font;
    const LONG escapement = font.Escapement();
    const DevicePoint u = BaselineDirection(escapement);
    const double angle = escapement / 10.0 * std::numbers::pi / 180;
    const FT_Matrix rotation { static_cast<FT_Fixed>(std::lround(std::cos(angle) * 0x10000)),
        static_cast<FT_Fixed>(std::lround(-std::sin(angle) * 0x10000)),
        static_cast<FT_Fixed>(std::lround(std::sin(angle) * 0x10000)),
        static_cast<FT_Fixed>(std::lround(std::cos(angle) * 0x10000)) };

    auto lock = LockFontEngine();
    OutlineSet set;
    FT_Face face = font.File().Face();
    double pen = 0;
    for (size_t i = 0; i < run.chars.size(); ++i) {
        const DevicePoint at { run.origin.x + u.x * pen, run.origin.y + u.y * pen };
        pen += run.advances[i];
        if (font.LoadGlyph(font.File().GlyphIndex(run.chars[i]), FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT)
            != 0)
            continue;
        if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || face->glyph->outline.n_points == 0)
            continue;
        FT_Outline* outline = set.Add(face->glyph->outline);
        if (!outline)
            continue;
        font.Synthesize(*outline);
        if (escapement % 3600 != 0)
            FT_Outline_Transform(outline, &rotation);
        FT_Outline_Translate(outline, To26Dot6(at.x), To26Dot6(-at.y));
    }
    if (run.underline)
        AddBar(set, run, pen, font.UnderlineOffset(), font.UnderlineThickness());
    if (run.strikeOut)
        AddBar(set, run, pen, font.StrikeoutOffset(), font.StrikeoutThickness());
    return set.Render(clip);
}

CoverageMask RasterizePolygon(std::span<const DevicePoint> points, const RECT* clip)
{
    auto lock = LockFontEngine();
    OutlineSet set;
    set.AddPolygon(points);
    return set.Render(clip);
}

} // namespace gdi
