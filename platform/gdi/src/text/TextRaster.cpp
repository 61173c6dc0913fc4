// Glyph outlines placed along a baseline and rendered by FreeType's anti-aliasing rasteriser
// into coverage masks. Glyphs of upright text sit on whole pixels, so each is rendered once,
// kept in the glyph cache, and drawn from there.
#include "TextRaster.h"

#include "FreeTypeLibrary.h"
#include "GlyphCache.h"
#include "Raster.h"

#include <pravane/gdi/Rects.h>

#include <algorithm>
#include <optional>
#include <climits>
#include <limits>
#include <cmath>
#include <numbers>

namespace gdi {
namespace {

FT_Pos To26Dot6(double v)
{
    return static_cast<FT_Pos>(std::lround(v * 64));
}

// Outlines in FreeType's space (26.6 pixels with y upwards, so FreeType y = -device y), and
// glyphs rendered before, placed on whole device pixels.
class OutlineSet {
public:
    OutlineSet() = default;
    OutlineSet(const OutlineSet&) = delete;
    OutlineSet& operator=(const OutlineSet&) = delete;
    ~OutlineSet()
    {
        for (FT_Outline& outline : m_outlines)
            FreeType().Outline_Done(FontLibrary(), &outline);
    }

    // A copy of `source`, which stays the caller's; null when FreeType is out of memory.
    FT_Outline* Add(const FT_Outline& source)
    {
        FT_Outline copy {};
        if (FreeType().Outline_New(FontLibrary(), source.n_points, source.n_contours, &copy) != 0)
            return nullptr;
        FreeType().Outline_Copy(&source, &copy);
        m_outlines.push_back(copy);
        return &m_outlines.back();
    }

    void AddPolygon(std::span<const DevicePoint> points)
    {
        if (points.size() < 3)
            return;
        FT_Outline outline {};
        const auto n = static_cast<FT_Int>(points.size());
        if (FreeType().Outline_New(FontLibrary(), n, 1, &outline) != 0)
            return;
        for (FT_Int i = 0; i < n; ++i) {
            outline.points[i] = { To26Dot6(points[i].x), To26Dot6(-points[i].y) };
            outline.tags[i] = FT_CURVE_TAG_ON;
        }
        outline.contours[0] = static_cast<short>(n - 1);
        m_outlines.push_back(outline);
    }

    // The outlines' contours as polygons in device pixels, curves flattened.
    std::vector<std::vector<DevicePoint>> Polygons() const;

    // A glyph rendered before (its box relative to its origin), with its origin at `at`.
    void AddRendered(const CoverageMask& glyph, POINT at) { m_rendered.push_back({ &glyph, at }); }
    void ReserveRendered(size_t glyphs) { m_rendered.reserve(glyphs); }

    // The device pixels everything touches: outlines by their control boxes.
    RECT Bounds() const
    {
        FT_BBox total { LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN };
        const auto add = [&](const FT_BBox& box) {
            total = { std::min(total.xMin, box.xMin), std::min(total.yMin, box.yMin),
                std::max(total.xMax, box.xMax), std::max(total.yMax, box.yMax) };
        };
        for (const FT_Outline& outline : m_outlines) {
            FT_BBox box;
            FreeType().Outline_Get_CBox(&outline, &box);
            add(box);
        }
        for (const Placed& p : m_rendered) {
            const RECT rc = Offset(p.glyph->box, p.at.x, p.at.y);
            add({ FT_Pos(rc.left) * 64, -FT_Pos(rc.bottom) * 64, FT_Pos(rc.right) * 64,
                -FT_Pos(rc.top) * 64 });
        }
        if (total.xMin >= total.xMax || total.yMin >= total.yMax)
            return {};
        return { static_cast<LONG>(total.xMin >> 6), static_cast<LONG>(-((total.yMax + 63) >> 6)),
            static_cast<LONG>((total.xMax + 63) >> 6), static_cast<LONG>(-(total.yMin >> 6)) };
    }

    // Renders every outline and adds every rendered glyph, limited to the device rectangle `clip`
    // when one is given.
    CoverageMask Render(const RECT* clip)
    {
        CoverageMask mask;
        mask.box = Bounds();
        if (clip)
            mask.box = Intersect(mask.box, *clip);
        if (mask.IsEmpty())
            return {};
        const FT_Pos x0 = mask.box.left, y0 = -mask.box.bottom;
        const FT_Pos x1 = mask.box.right, y1 = -mask.box.top;
        mask.alpha.assign(static_cast<size_t>(x1 - x0) * static_cast<size_t>(y1 - y0), 0);

        Target target { mask.alpha.data(), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0) };
        FT_Raster_Params params {};
        params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
        params.gray_spans = &Target::Spans;
        params.user = &target;
        params.clip_box = { 0, 0, target.width, target.height };
        for (FT_Outline& outline : m_outlines) {
            FreeType().Outline_Translate(&outline, -x0 * 64, -y0 * 64);
            FreeType().Outline_Render(FontLibrary(), &outline, &params);
        }
        for (const Placed& p : m_rendered)
            AddCoverage(mask, *p.glyph, p.at);
        return mask;
    }

    // Hands the coverage to `sink` in pieces that never share a pixel (see RasterizeRun).
    void RenderPieces(const RECT* clip, const CoverageSink& sink)
    {
        const auto whole = [&] {
            const CoverageMask mask = Render(clip);
            if (!mask.IsEmpty())
                sink(mask.box, mask.alpha.data(), mask.Stride());
        };
        if (!m_outlines.empty())
            return whole();
        // Glyphs go left to right; one that reaches back over the glyphs before it joins their
        // group, unless it reaches into an earlier group, which has been drawn by then.
        std::vector<Group> groups;
        groups.reserve(m_rendered.size());
        LONG reach = std::numeric_limits<LONG>::min(); // the right end of every glyph so far
        LONG groupFrom = reach; // the right end of every glyph before the last group
        for (const Placed& p : m_rendered) {
            RECT box = Offset(p.glyph->box, p.at.x, p.at.y);
            if (clip)
                box = Intersect(box, *clip);
            if (IsEmpty(box))
                continue;
            if (box.left >= reach) {
                groupFrom = reach;
                groups.push_back({ &p, &p + 1, 1, box });
            } else if (box.left >= groupFrom) {
                Group& group = groups.back();
                group.end = &p + 1;
                group.count += 1;
                group.box = { std::min(group.box.left, box.left), std::min(group.box.top, box.top),
                    std::max(group.box.right, box.right), std::max(group.box.bottom, box.bottom) };
            } else {
                return whole();
            }
            reach = std::max(reach, box.right);
        }
        for (const Group& group : groups) {
            if (group.count == 1) {
                const Placed& p = *group.first;
                const RECT placed = Offset(p.glyph->box, p.at.x, p.at.y);
                const uint8_t* alpha = p.glyph->alpha.data()
                    + static_cast<size_t>(group.box.top - placed.top) * p.glyph->Stride()
                    + (group.box.left - placed.left);
                sink(group.box, alpha, p.glyph->Stride());
                continue;
            }
            CoverageMask mask;
            mask.box = group.box;
            mask.alpha.assign(static_cast<size_t>(gdi::Width(mask.box)) * gdi::Height(mask.box), 0);
            for (const Placed* p = group.first; p != group.end; ++p)
                AddCoverage(mask, *p->glyph, p->at);
            sink(mask.box, mask.alpha.data(), mask.Stride());
        }
    }

private:
    struct Placed {
        const CoverageMask* glyph;
        POINT at;
    };
    // Glyphs placed one after another whose boxes (clipped) overlap along the baseline; those
    // between them that the clip leaves out add nothing.
    struct Group {
        const Placed* first;
        const Placed* end;
        size_t count; // glyphs within the clip
        RECT box; // of those glyphs, clipped
    };

    // Adds a rendered glyph's coverage where it overlaps the mask, as the rasteriser adds spans.
    static void AddCoverage(CoverageMask& mask, const CoverageMask& glyph, POINT at)
    {
        const RECT placed = Offset(glyph.box, at.x, at.y);
        const RECT part = Intersect(placed, mask.box);
        if (IsEmpty(part))
            return;
        const LONG width = gdi::Width(part);
        for (LONG y = part.top; y < part.bottom; ++y) {
            const uint8_t* src = glyph.alpha.data() + static_cast<size_t>(y - placed.top) * glyph.Stride()
                + (part.left - placed.left);
            uint8_t* dst = mask.alpha.data() + static_cast<size_t>(y - mask.box.top) * mask.Stride()
                + (part.left - mask.box.left);
            for (LONG x = 0; x < width; ++x)
                dst[x] = static_cast<uint8_t>(std::min(255, dst[x] + src[x]));
        }
    }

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
    std::vector<Placed> m_rendered;
};

// Walks an outline's contours as FreeType decomposes them, flattening its curves.
class Flattener {
public:
    static std::vector<std::vector<DevicePoint>> Contours(const FT_Outline& outline)
    {
        static const FT_Outline_Funcs funcs { &MoveTo, &LineTo, &ConicTo, &CubicTo, 0, 0 };
        Flattener f;
        FreeType().Outline_Decompose(const_cast<FT_Outline*>(&outline), &funcs, &f);
        return std::move(f.m_contours);
    }

private:
    static DevicePoint Point(const FT_Vector* v) { return { v->x / 64.0, -v->y / 64.0 }; }
    static Flattener& Self(void* user) { return *static_cast<Flattener*>(user); }
    static int MoveTo(const FT_Vector* to, void* user)
    {
        Self(user).m_contours.push_back({ Point(to) });
        return 0;
    }
    static int LineTo(const FT_Vector* to, void* user)
    {
        Self(user).Add(Point(to));
        return 0;
    }
    static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
    {
        const DevicePoint c = Point(control);
        return Self(user).Curve(
            [&](const DevicePoint& p0, const DevicePoint& p2, double t) {
                const double u = 1 - t;
                return DevicePoint { u * u * p0.x + 2 * u * t * c.x + t * t * p2.x,
                    u * u * p0.y + 2 * u * t * c.y + t * t * p2.y };
            },
            Point(to), std::hypot(c.x - Self(user).Last().x, c.y - Self(user).Last().y));
    }
    static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
    {
        const DevicePoint a = Point(c1), b = Point(c2);
        return Self(user).Curve(
            [&](const DevicePoint& p0, const DevicePoint& p3, double t) {
                const double u = 1 - t;
                return DevicePoint { u * u * u * p0.x + 3 * u * u * t * a.x + 3 * u * t * t * b.x
                        + t * t * t * p3.x,
                    u * u * u * p0.y + 3 * u * u * t * a.y + 3 * u * t * t * b.y + t * t * t * p3.y };
            },
            Point(to),
            std::hypot(a.x - Self(user).Last().x, a.y - Self(user).Last().y)
                + std::hypot(b.x - a.x, b.y - a.y));
    }
    DevicePoint Last() const
    {
        return m_contours.empty() || m_contours.back().empty() ? DevicePoint {} : m_contours.back().back();
    }
    void Add(DevicePoint p)
    {
        if (m_contours.empty())
            m_contours.emplace_back();
        m_contours.back().push_back(p);
    }
    // About one step per two pixels of the control polygon, as Bézier lines are flattened.
    template <class At>
    int Curve(At&& at, DevicePoint to, double hull)
    {
        const DevicePoint from = Last();
        const int steps = static_cast<int>(
            std::clamp((hull + std::hypot(to.x - from.x, to.y - from.y)) / 2, 1.0, 1000.0));
        for (int s = 1; s <= steps; ++s)
            Add(at(from, to, static_cast<double>(s) / steps));
        return 0;
    }

    std::vector<std::vector<DevicePoint>> m_contours;
};

std::vector<std::vector<DevicePoint>> OutlineSet::Polygons() const
{
    std::vector<std::vector<DevicePoint>> out;
    for (const FT_Outline& outline : m_outlines) {
        for (std::vector<DevicePoint>& contour : Flattener::Contours(outline)) {
            if (contour.size() >= 3)
                out.push_back(std::move(contour));
        }
    }
    return out;
}

constexpr FT_Int32 kGlyphLoadFlags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT;

// Loads a glyph's outline at the font's size into `set` with the font's synthetic bold and
// italic. Null when the glyph has nothing to draw or FreeType fails (then `error` says why).
FT_Outline* LoadOutline(const RealizedFont& font, UINT glyph, OutlineSet& set, FT_Error& error)
{
    error = font.LoadGlyph(glyph, kGlyphLoadFlags);
    if (error != 0)
        return nullptr;
    const FT_GlyphSlot slot = font.File().Face()->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0)
        return nullptr;
    FT_Outline* outline = set.Add(slot->outline);
    if (!outline) {
        error = FT_Err_Out_Of_Memory;
        return nullptr;
    }
    font.Synthesize(*outline);
    return outline;
}

// Places a glyph of upright text with its origin on the whole pixel `at`: its coverage rendered
// once and kept, or its outline when it is too large to keep.
void PlaceUprightGlyph(OutlineSet& set, const RealizedFont& font, UINT glyph, POINT at)
{
    GlyphCache& cache = GlyphCache::Shared();
    if (const CoverageMask* known = cache.Find(font.Serial(), glyph)) {
        if (!known->IsEmpty())
            set.AddRendered(*known, at);
        return;
    }
    OutlineSet alone;
    FT_Error error = 0;
    FT_Outline* outline = LoadOutline(font, glyph, alone, error);
    if (!outline) {
        // A glyph without an outline draws nothing, now and later; memory may come back.
        if (error != FT_Err_Out_Of_Memory)
            cache.Insert(font.Serial(), glyph, {});
        return;
    }
    const RECT box = alone.Bounds();
    if (static_cast<uint64_t>(gdi::Width(box)) * static_cast<uint64_t>(gdi::Height(box))
        > GlyphCache::kLargestGlyphBytes) {
        if (FT_Outline* placed = set.Add(*outline))
            FreeType().Outline_Translate(placed, FT_Pos(at.x) * 64, -FT_Pos(at.y) * 64);
        return;
    }
    const CoverageMask* rendered = cache.Insert(font.Serial(), glyph, alone.Render(nullptr));
    if (rendered && !rendered->IsEmpty())
        set.AddRendered(*rendered, at);
}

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

// Puts the run's glyphs, underline and strike-out into `set` at their places; with `cached`,
// upright glyphs on whole pixels come from the glyph cache as coverage.
void PlaceOutlines(OutlineSet& set, const GlyphRun& run, bool cached = false)
{
    const RealizedFont& font = *run.font;
    const LONG escapement = font.Escapement();
    const DevicePoint u = BaselineDirection(escapement);
    const double angle = escapement / 10.0 * std::numbers::pi / 180;
    const FT_Matrix rotation { static_cast<FT_Fixed>(std::lround(std::cos(angle) * 0x10000)),
        static_cast<FT_Fixed>(std::lround(-std::sin(angle) * 0x10000)),
        static_cast<FT_Fixed>(std::lround(std::sin(angle) * 0x10000)),
        static_cast<FT_Fixed>(std::lround(std::cos(angle) * 0x10000)) };

    if (cached)
        set.ReserveRendered(run.chars.size());
    double pen = 0;
    for (size_t i = 0; i < run.chars.size(); ++i) {
        const DevicePoint at { run.origin.x + u.x * pen, run.origin.y + u.y * pen };
        pen += run.advances[i];
        const UINT glyph = font.File().GlyphIndex(run.chars[i]);
        const FT_Pos x = To26Dot6(at.x), y = To26Dot6(-at.y);
        if (cached && escapement % 3600 == 0 && (x & 63) == 0 && (y & 63) == 0) {
            PlaceUprightGlyph(set, font, glyph, { static_cast<LONG>(x >> 6), static_cast<LONG>(-(y >> 6)) });
            continue;
        }
        FT_Error error = 0;
        FT_Outline* outline = LoadOutline(font, glyph, set, error);
        if (!outline)
            continue;
        if (escapement % 3600 != 0)
            FreeType().Outline_Transform(outline, &rotation);
        FreeType().Outline_Translate(outline, x, y);
    }
    if (run.underline)
        AddBar(set, run, pen, font.UnderlineOffset(), font.UnderlineThickness());
    if (run.strikeOut)
        AddBar(set, run, pen, font.StrikeoutOffset(), font.StrikeoutThickness());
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

void RasterizeRun(const GlyphRun& run, const RECT* clip, const CoverageSink& sink)
{
    auto lock = LockFontEngine();
    OutlineSet set;
    PlaceOutlines(set, run, true);
    set.RenderPieces(clip, sink);
    GlyphCache::Shared().Trim();
}

DevicePoint RunOrigin(const RealizedFont& font, int width, UINT textAlign, POINT reference)
{
    const TEXTMETRICA& tm = font.Metrics();
    double along = 0;
    if ((textAlign & TA_CENTER) == TA_CENTER)
        along = -width / 2.0;
    else if (textAlign & TA_RIGHT)
        along = -width;
    double across = tm.tmAscent;
    if ((textAlign & TA_BASELINE) == TA_BASELINE)
        across = 0;
    else if (textAlign & TA_BOTTOM)
        across = -tm.tmDescent;
    const DevicePoint u = BaselineDirection(font.Escapement());
    const DevicePoint d = DescentDirection(font.Escapement());
    const DevicePoint origin { reference.x + u.x * along + d.x * across,
        reference.y + u.y * along + d.y * across };
    if (font.Escapement() % 3600 == 0) // upright glyphs start on whole pixels, as hinted
        return { std::round(origin.x), std::round(origin.y) };
    return origin;
}

std::optional<POINT> PositionAfterRun(const RealizedFont& font, UINT textAlign, POINT reference, int width)
{
    if ((textAlign & TA_CENTER) == TA_CENTER)
        return std::nullopt;
    const double step = (textAlign & TA_RIGHT) ? -width : width;
    const DevicePoint u = BaselineDirection(font.Escapement());
    const auto round = [](double v) { return static_cast<LONG>(std::lround(std::clamp(v, -1e9, 1e9))); };
    return POINT { round(reference.x + u.x * step), round(reference.y + u.y * step) };
}

std::vector<std::vector<DevicePoint>> RunOutlines(const GlyphRun& run)
{
    auto lock = LockFontEngine();
    OutlineSet set;
    PlaceOutlines(set, run);
    return set.Polygons();
}

CoverageMask RasterizePolygon(std::span<const DevicePoint> points, const RECT* clip)
{
    auto lock = LockFontEngine();
    OutlineSet set;
    set.AddPolygon(points);
    return set.Render(clip);
}

} // namespace gdi
