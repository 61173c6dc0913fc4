// The record handler of the metafile import: state records followed for the glyph text, shapes
// replaced by subdivided polygons, text by glyph polygons, clipping and regions left out, and
// every other record recorded again as it was.
#include "MetafileImport.h"

#include "PolygonOutline.h"

#include <metagfx32/Metafiles.h>

#include <pravane/gdi/Rects.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

namespace metagfx {

namespace {

// Re-records a Windows metafile into an output device context, one record at a time. OnRecord
// copies the record and asks Convert to deal with it; true means it was drawn, replaced or
// dropped, false that the copy is to be played as it stands. State records update the followed
// window, font, text options and position and are mostly played too, so later shapes and text find
// the state that the source set. SubdivisionStep gives the step at which the shapes' edges and
// arcs are divided, and the flags gather what was met on the way.
constexpr int kLowestQuality = 10;
constexpr int kHighestQuality = 40;
// A polygon record counts its points in one word.
constexpr size_t kMostPoints = 0xFFFF;

} // namespace

int SubdivisionStep(const RECT& window, SIZE output, int quality, int& flags)
{
    // Worked through: a window whose Width and Height are both 999, on an output of 500 by 250,
    // has ratios 1000 / 500 = 2 and 1000 / 250 = 4. The smaller one wins, so quality 10 gives a
    // step of 20 window units.
    quality = std::clamp(quality, kLowestQuality, kHighestQuality);
    // An output without width or height says nothing about that axis.
    double ratio = -1;
    if (output.cx != 0)
        ratio = std::fabs((gdi::Width(window) + 1.0) / output.cx);
    if (output.cy != 0) {
        const double vertical = std::fabs((gdi::Height(window) + 1.0) / output.cy);
        ratio = ratio < 0 ? vertical : std::min(ratio, vertical);
    }
    // The ratio is still -1 when neither axis had an output size; one window unit is then taken
    // per output unit.
    if (ratio < 0)
        ratio = 1;
    const double step = std::min(quality * ratio, 32767.0);
    // A step under one unit, such as 10 * 0.05 = 0.5, would truncate to 0 and could not divide
    // anything. It becomes 1, and the flag tells the caller that the window is coarse for this
    // output.
    if (static_cast<int>(step) == 0) {
        flags |= IMF_SMALL;
        return 1;
    }
    return static_cast<int>(step);
}

MetafileImport::MetafileImport(HDC output, RECT window, int step, int flags)
    : m_out(output)
    , m_step(step)
    , m_flags(flags)
    , m_window(window)
{
}

int MetafileImport::OnRecord(HANDLETABLE* table, const METARECORD* record, int objects)
{
    m_record.Assign(record);
    m_table = table;
    // Without a table the count is 0, so the index checks against m_slots fail before the table is
    // touched.
    m_slots = objects > 0 && table ? static_cast<size_t>(objects) : 0;
    if (!Convert())
        PlayMetaFileRecord(m_out, table, m_record.Record(), static_cast<UINT>(objects));
    // A nonzero result keeps the enumeration going, even after a record that could not be
    // converted or played.
    return 1;
}

bool MetafileImport::Convert()
{
    RecordCopy& r = m_record;
    switch (r.Function()) {
    case META_SETMAPMODE:
        // The first map mode record becomes MM_ANISOTROPIC, whatever mode it asks for, and later
        // ones are dropped, so the window extents can scale each axis on its own.
        if (!m_mapModeSet)
            SetMapMode(m_out, MM_ANISOTROPIC);
        m_mapModeSet = true;
        return true;
    case META_SETWINDOWORG:
        if (r.Params().Fits(0, 2)) {
            // Parameters are stored in reverse, y in word 0 and x in word 1. A new origin moves
            // the window and keeps its size: 0, 0, 1000, 800 with origin x 100, y 50 becomes 100,
            // 50, 1100, 850.
            const int width = gdi::Width(m_window), height = gdi::Height(m_window);
            m_window.left = r.Params().IntAt(1);
            m_window.top = r.Params().IntAt(0);
            m_window.right = static_cast<int16_t>(m_window.left + width);
            m_window.bottom = static_cast<int16_t>(m_window.top + height);
        }
        return false;
    case META_SETWINDOWEXT:
        if (r.Params().Fits(0, 2)) {
            m_window.right = static_cast<int16_t>(m_window.left + r.Params().IntAt(1));
            m_window.bottom = static_cast<int16_t>(m_window.top + r.Params().IntAt(0));
        }
        return false;
    case META_SAVEDC:
        // The window, font and text options are what DrawText works from, so they are saved in
        // step with the device context's own state.
        m_saved.push_back({ m_window, m_font, m_text });
        return false;
    case META_RESTOREDC:
        // A restore without a save of ours is recorded as it is; there is nothing to pop.
        if (!m_saved.empty()) {
            m_window = m_saved.back().window;
            m_font = m_saved.back().font;
            m_text = m_saved.back().text;
            m_saved.pop_back();
        }
        return false;
    case META_SELECTOBJECT: {
        if (!r.Params().Fits(0, 1))
            return false;
        const size_t index = r.Params().WordAt(0);
        if (m_standIns.Holds(index))
            return true; // a region left out
        // The slot number is kept, not the handle, and DrawText looks it up again. Selecting a pen
        // or brush leaves the followed font alone.
        if (index < m_slots && m_table->objectHandle[index]
            && GetObjectType(m_table->objectHandle[index]) == OBJ_FONT)
            m_font = static_cast<int>(index);
        return false;
    }
    case META_DELETEOBJECT:
        if (r.Params().Fits(0, 1))
            m_standIns.Deleted(r.Params().WordAt(0));
        return false;
    case META_SETTEXTALIGN:
        if (r.Params().Fits(0, 1))
            m_text.nAlign = r.Params().WordAt(0);
        return false;
    case META_SETTEXTCOLOR:
        if (r.Params().Fits(0, 2))
            m_text.crPen = m_text.crFill = r.Params().DWordAt(0);
        return false;
    case META_SETBKCOLOR:
        if (r.Params().Fits(0, 2)) {
            // The colour is remembered even in transparent mode, because a later change to OPAQUE
            // takes it from here. In transparent mode crBack stays -1.
            m_background = r.Params().DWordAt(0);
            if (m_backgroundMode == OPAQUE)
                m_text.crBack = m_background;
        }
        return false;
    case META_SETBKMODE:
        if (r.Params().Fits(0, 1)) {
            m_backgroundMode = r.Params().WordAt(0);
            m_text.crBack = m_backgroundMode == TRANSPARENT ? static_cast<COLORREF>(-1) : m_background;
        }
        return false;
    case META_CREATEREGION:
        m_flags |= IMF_CLIPPING;
        // Objects are known by their slot, and slots are filled in order of creation. Something
        // therefore has to be created in the region's place, or the later objects would move to
        // other numbers than the records use.
        if (!m_standIns.Replace(m_slots ? m_table->objectHandle : nullptr, m_slots, r))
            return true;
        PlayMetaFileRecord(m_out, m_table, r.Record(), static_cast<UINT>(m_slots));
        return true;
    case META_SELECTCLIPREGION:
    case META_INVERTREGION:
    case META_PAINTREGION:
    case META_FILLREGION:
    case META_FRAMEREGION:
    case META_OFFSETCLIPRGN:
    case META_EXCLUDECLIPRECT:
    case META_INTERSECTCLIPRECT:
        m_flags |= IMF_CLIPPING;
        return true;
    case META_OFFSETVIEWPORTORG:
    case META_SCALEVIEWPORTEXT:
        return true;
    case META_MOVETO:
        // The point is At(x word, y word), hence the reversed 1 and 0. The record is played as
        // well, so the device's own position follows.
        if (r.Params().Fits(0, 2))
            m_position = At(1, 0);
        return false;
    case META_LINETO: {
        if (!r.Params().Fits(0, 2))
            return false;
        std::vector<POINT> points;
        AppendSegment(points, m_position, At(1, 0), m_step, true);
        // Polyline neither uses nor moves the device's current position, so the line starts from
        // m_position, which is moved on whether or not the drawing succeeded.
        const bool drawn = Draw(points, false);
        m_position = At(1, 0);
        return drawn;
    }
    case META_POLYLINE:
    case META_POLYGON:
    case META_POLYPOLYGON:
        return ConvertPoly();
    case META_RECTANGLE:
    case META_ROUNDRECT:
        return ConvertBox();
    case META_ELLIPSE:
    case META_ARC:
    case META_PIE:
    case META_CHORD:
        return ConvertArc();
    case META_TEXTOUT:
    case META_EXTTEXTOUT:
        // Text counts as handled even if DrawText gives up on a malformed record; such a record is
        // dropped, not played.
        DrawText();
        return true;
    case META_PATBLT:
    case META_BITBLT:
    case META_DIBBITBLT:
    case META_STRETCHBLT:
    case META_DIBSTRETCHBLT:
    case META_SETDIBTODEV:
    case META_STRETCHDIB:
        m_flags |= IMF_BITMAPS;
        return false;
    default:
        return false;
    }
}

bool MetafileImport::ConvertPoly()
{
    RecordCopy& r = m_record;
    const bool polyPolygon = r.Function() == META_POLYPOLYGON;
    if (!r.Params().Fits(0, 1))
        return false;
    // A lone shape has its point count in word 0; a set has the number of polygons there, then one
    // count each. A set of a triangle and a four-sided figure holds 2, 3, 4, so its points start
    // at word 3 and take 14 words.
    const size_t polygons = polyPolygon ? r.Params().WordAt(0) : 1;
    if (!r.Params().Fits(1, polyPolygon ? polygons : 0))
        return false;
    std::vector<size_t> counts(polygons);
    for (size_t i = 0; i < polygons; ++i)
        counts[i] = polyPolygon ? r.Params().WordAt(1 + i) : r.Params().WordAt(0);
    const size_t total = std::accumulate(counts.begin(), counts.end(), size_t(0));
    size_t at = polyPolygon ? 1 + polygons : 1;
    // The total is held against the words present before it is doubled, and this one check covers
    // the point reads in the loop below.
    if (total > r.Params().WordCount() / 2 || !r.Params().Fits(at, total * 2))
        return false;

    const bool closed = r.Function() != META_POLYLINE;
    std::vector<POINT> points;
    std::vector<INT> sizes;
    for (size_t count : counts) {
        // A member of a set with fewer than two points is left out, as the player leaves it out.
        if (polyPolygon && count < 2) {
            // The skipped member's points still take up words, and the next member starts after
            // them.
            at += 2 * count;
            continue;
        }
        const size_t before = points.size();
        if (count > 0) {
            // Each edge adds its steps after the point it starts from.
            points.push_back(At(at, at + 1));
            for (size_t i = 1; i < count; ++i)
                AppendSegment(points, At(at + 2 * (i - 1), at + 2 * (i - 1) + 1),
                    At(at + 2 * i, at + 2 * i + 1), m_step, false);
            // The closing edge is divided like the others, so it has to be added here rather than
            // left to Polygon. When no edge needs dividing, a triangle gives 3 points on its own
            // and 4 in a set.
            if (closed)
                AppendSegment(points, At(at + 2 * (count - 1), at + 2 * (count - 1) + 1), At(at, at + 1),
                    m_step, false);
            // A lone polygon closes itself; the polygons of a set keep their closing points.
            if (closed && !polyPolygon && points.size() > before + 1)
                points.pop_back();
        }
        at += 2 * count;
        sizes.push_back(static_cast<INT>(points.size() - before));
    }
    if (polyPolygon && sizes.empty())
        return true; // nothing to draw
    // A set with one member left is drawn as a plain polygon, with the limits on its points
    // checked by Draw.
    if (!polyPolygon || sizes.size() == 1)
        return Draw(points, closed);
    // The same limits as in Draw, applied to each polygon after division. If one breaks them the
    // whole record is played undivided instead.
    if (std::any_of(
            sizes.begin(), sizes.end(), [](INT n) { return n < 2 || static_cast<size_t>(n) > kMostPoints; }))
        return false;
    return PolyPolygon(m_out, points.data(), sizes.data(), static_cast<int>(sizes.size())) != FALSE;
}

bool MetafileImport::ConvertBox()
{
    RecordCopy& r = m_record;
    // [corner height, corner width,] bottom, right, top, left
    const size_t at = r.Function() == META_ROUNDRECT ? 2 : 0;
    if (!r.Params().Fits(0, at + 4))
        return false;
    std::vector<POINT> points;
    if (r.Function() == META_RECTANGLE) {
        const int bottom = r.Params().IntAt(0), right = r.Params().IntAt(1), top = r.Params().IntAt(2),
                  left = r.Params().IntAt(3);
        const POINT corners[4] = { { left, top }, { right, top }, { right, bottom }, { left, bottom } };
        points.push_back(corners[0]);
        // Each edge ends on the next corner, so the fourth ends on the first corner again, and
        // that repeat is taken off below.
        for (int i = 0; i < 4; ++i)
            AppendSegment(points, corners[i], corners[(i + 1) % 4], m_step, false);
        points.pop_back(); // the polygon closes itself
        return Draw(points, true);
    }
    // The corner boxes below are measured inwards from the sides, which needs left before right
    // and top before bottom. The corner sizes are made positive for the same reason.
    const RECT box = Normalised({ r.Params().IntAt(at + 3), r.Params().IntAt(at + 2),
        r.Params().IntAt(at + 1), r.Params().IntAt(at) });
    const int w = std::abs(static_cast<int>(r.Params().IntAt(1))),
              h = std::abs(static_cast<int>(r.Params().IntAt(0)));
    // The corners' ellipses, clockwise from the top-left, each a quarter turn; the straight
    // edges join them.
    const double pi = 6.283186 / 2;
    // Each box holds a whole ellipse, of which one quarter is used. For a box 0, 0, 100, 60 with
    // corners 20 wide and 10 high, the second is 80, 0, 100, 10.
    const RECT corners[4] = { { box.left, box.top, box.left + w, box.top + h },
        { box.right - w, box.top, box.right, box.top + h },
        { box.right - w, box.bottom - h, box.right, box.bottom },
        { box.left, box.bottom - h, box.left + w, box.bottom } };
    // Angles grow clockwise on a y axis that points down: pi is an ellipse's leftmost point, 1.5
    // pi its top, 0 its right and 0.5 pi its bottom.
    const double starts[4] = { pi, 1.5 * pi, 0, 0.5 * pi };
    POINT leftEnd {};
    for (int i = 0; i < 4; ++i) {
        std::vector<POINT> arc;
        AppendArc(arc, corners[i], starts[i], starts[i] + 0.5 * pi, m_step, true);
        // At the first corner there is no outline yet to join to, so its starting point is put
        // aside; the left edge added after the loop ends on it and closes the shape.
        if (i == 0)
            leftEnd = arc.front();
        else
            AppendSegment(points, points.back(), arc.front(), m_step, false);
        // Each corner's first point is the end of the edge before it.
        points.insert(points.end(), arc.begin() + 1, arc.end());
    }
    // The left edge, down to where the outline began.
    AppendSegment(points, points.back(), leftEnd, m_step, false);
    return Draw(points, true);
}

bool MetafileImport::ConvertArc()
{
    RecordCopy& r = m_record;
    const bool ellipse = r.Function() == META_ELLIPSE;
    // [end y, end x, start y, start x,] bottom, right, top, left
    const size_t at = ellipse ? 0 : 4;
    if (!r.Params().Fits(0, at + 4))
        return false;
    const RECT box { r.Params().IntAt(at + 3), r.Params().IntAt(at + 2), r.Params().IntAt(at + 1),
        r.Params().IntAt(at) };
    // An ellipse is a whole turn from the angle of (0, 0); the others run from the end radial
    // point round to the start one.
    const POINT from = ellipse ? POINT {} : At(1, 0);
    // GDI draws these arcs counter-clockwise from start to end by default. Going clockwise from
    // end to start covers the same curve.
    const POINT to = ellipse ? POINT {} : At(3, 2);
    std::vector<POINT> points;
    AppendArc(points, box, RadialAngle(box, from), RadialAngle(box, to), m_step, true);
    switch (r.Function()) {
    case META_ELLIPSE:
        return Draw(points, true);
    case META_ARC:
        return Draw(points, false);
    case META_PIE: {
        const POINT first = points.front();
        // The shift halves and rounds down: sides at 10 and 15 put the centre at 12. The two radii
        // are then divided like other edges.
        const POINT centre { (box.right + box.left) >> 1, (box.bottom + box.top) >> 1 };
        AppendSegment(points, points.back(), centre, m_step, false);
        AppendSegment(points, centre, first, m_step, false);
        points.pop_back(); // the polygon closes itself
        return Draw(points, true);
    }
    default: // META_CHORD
        // The chord itself is a divided edge back to the arc's first point, and the repeated point
        // is removed as for the pie.
        AppendSegment(points, points.back(), points.front(), m_step, false);
        points.pop_back();
        return Draw(points, true);
    }
}

void MetafileImport::DrawText()
{
    RecordCopy& r = m_record;
    m_flags |= IMF_AGAIN | IMF_TEXT;
    int x = 0, y = 0;
    size_t length = 0, textAt = 0;
    if (r.Function() == META_TEXTOUT) {
        // length, the text padded to whole words, y, x
        if (!r.Params().Fits(0, 1))
            return;
        length = r.Params().WordAt(0);
        textAt = 1;
        // The text fills whole words: a length of 5 takes 3 words, so y is in word 4 and x in word
        // 5. Finding those two present shows that the text is there too.
        const size_t at = 1 + (length + 1) / 2;
        if (!r.Params().Fits(at, 2))
            return;
        y = r.Params().IntAt(at);
        x = r.Params().IntAt(at + 1);
    } else {
        // y, x, length, options, the rectangle when the options use one, the text
        if (!r.Params().Fits(0, 4) || r.Params().IntAt(2) < 0)
            return;
        y = r.Params().IntAt(0);
        x = r.Params().IntAt(1);
        length = r.Params().WordAt(2);
        // The optional rectangle takes four words, which moves the text from word 4 to word 8.
        textAt = (r.Params().WordAt(3) & (ETO_OPAQUE | ETO_CLIPPED)) != 0 ? 8 : 4;
        if (!r.Params().Fits(textAt, (length + 1) / 2))
            return;
    }
    // The text in a record has no terminator, so its length decides where it ends.
    const std::string text(reinterpret_cast<const char*>(r.Params().BytesFrom(textAt).data()), length);
    LOGFONTA font {};
    LOGFONTA* fontArg = nullptr;
    // The object is looked up when the text is drawn, as the slot may have been emptied or
    // refilled since the font was selected. If it no longer holds a font, a null font is passed.
    if (m_font >= 0 && static_cast<size_t>(m_font) < m_slots) {
        const HGDIOBJ object = m_table->objectHandle[m_font];
        if (object && GetObjectType(object) == OBJ_FONT && GetObjectA(object, sizeof font, &font) > 0)
            fontArg = &font;
    }
    SIZE windowSize { gdi::Width(m_window), gdi::Height(m_window) };
    // PolyTextOutA gets a copy through a non-const pointer, so the followed text state stays as
    // the records set it.
    DPolyTextOpt options = m_text;
    PolyTextOutA(m_out, x, y, text.data(), static_cast<int>(length), fontArg, &options, 0, windowSize.cx < 0,
        windowSize.cy < 0, &windowSize, &windowSize);
}

bool MetafileImport::Draw(const std::vector<POINT>& points, bool polygon)
{
    // Too few or too many points give false, which makes Convert's caller play the original
    // record; a failed GDI call does the same.
    if (points.size() < 2 || points.size() > kMostPoints)
        return false;
    const int count = static_cast<int>(points.size());
    return (polygon ? Polygon(m_out, points.data(), count) : Polyline(m_out, points.data(), count)) != FALSE;
}

} // namespace metagfx
