// Conversion of quadratic FreeType outlines to native outline records.
#include "GlyphOutlineNative.h"

#include <cstring>

namespace gdi {
namespace {

// Turns a FreeType outline of lines and quadratic curves into the byte layout of TrueType polygon
// records. NativeOutlineRecords checks the outline, picks a start point for each contour and
// splits the rest into runs of line and spline points. RecordWriter appends those runs to one byte
// vector and fills in sizes and counts as they become known. It needs its calls in order:
// BeginContour, then BeginCurve before the points of each run, then EndContour.
FIXED ToFixed(FT_Pos v26dot6)
{
    // 26.6 to 16.16; values past the range of FIXED keep their low 32 bits.
    const auto v = static_cast<uint32_t>(static_cast<uint64_t>(v26dot6) << 10);
    // An input of 96 (1.5) becomes 0x18000, so fraction 0x8000 and integer 1. An input of -32
    // (-0.5) becomes 0xFFFF8000, so fraction 0x8000 and integer -1.
    return { static_cast<WORD>(v & 0xFFFF), static_cast<short>(static_cast<uint16_t>(v >> 16)) };
}

POINTFX ToPointFx(const FT_Vector& p)
{
    return { ToFixed(p.x), ToFixed(p.y) };
}

bool IsOn(char tag)
{
    return FT_CURVE_TAG(tag) == FT_CURVE_TAG_ON;
}

// Remembers the open header and curve as offsets, not pointers, because the vector may move its
// storage as it grows.
class RecordWriter {
public:
    explicit RecordWriter(std::vector<BYTE>& out)
        : m_out(out)
    {
    }

    void BeginContour(const FT_Vector& start)
    {
        m_header = m_out.size();
        TTPOLYGONHEADER header { 0, TT_POLYGON_TYPE, ToPointFx(start) };
        Append(&header, sizeof header);
    }
    void BeginCurve(WORD type)
    {
        m_curve = m_out.size();
        const WORD fields[2] = { type, 0 };
        Append(fields, sizeof fields);
    }
    void AddPoint(const FT_Vector& p)
    {
        POINTFX point = ToPointFx(p);
        Append(&point, sizeof point);
        WORD count;
        std::memcpy(&count, m_out.data() + m_curve + offsetof(TTPOLYCURVE, cpfx), sizeof count);
        ++count;
        std::memcpy(m_out.data() + m_curve + offsetof(TTPOLYCURVE, cpfx), &count, sizeof count);
    }
    void EndContour()
    {
        // The size covers the header and its curves: a 16-byte header and one line record of three
        // points (4 + 3 * 8) give 44.
        const auto cb = static_cast<DWORD>(m_out.size() - m_header);
        std::memcpy(m_out.data() + m_header + offsetof(TTPOLYGONHEADER, cb), &cb, sizeof cb);
    }

private:
    void Append(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const BYTE*>(data);
        m_out.insert(m_out.end(), bytes, bytes + size);
    }
    std::vector<BYTE>& m_out;
    size_t m_header = 0;
    size_t m_curve = 0;
};

} // namespace

std::optional<std::vector<BYTE>> NativeOutlineRecords(const FT_Outline& outline)
{
    // The records written here have no cubic form, so one cubic point rejects the whole outline.
    for (int i = 0; i < outline.n_points; ++i) {
        if (FT_CURVE_TAG(outline.tags[i]) == FT_CURVE_TAG_CUBIC)
            return std::nullopt;
    }
    std::vector<BYTE> out;
    RecordWriter writer(out);
    int first = 0;
    for (int c = 0; c < outline.n_contours; ++c) {
        const int last = outline.contours[c];
        if (last < first || last >= outline.n_points)
            return std::nullopt;
        const int n = last - first + 1;
        const FT_Vector* pts = outline.points + first;
        const char* tags = outline.tags + first;
        // Moves on before the short-contour test, so a skipped contour does not shift the next
        // one.
        first = last + 1;
        if (n < 2)
            continue;

        // Walk the contour once around from its start.
        int startIndex = 0;
        while (startIndex < n && !IsOn(tags[startIndex]))
            ++startIndex;
        const bool allOff = startIndex == n;
        FT_Vector start;
        int count; // points after the start, in order
        // With no on-curve point to start from, the midpoint between the last and first control
        // points serves, as quadratic outlines imply one there. All n points then still follow it.
        if (allOff) {
            start = { (pts[n - 1].x + pts[0].x) / 2, (pts[n - 1].y + pts[0].y) / 2 };
            startIndex = 0;
            count = n;
        } else {
            start = pts[startIndex];
            startIndex = (startIndex + 1) % n;
            count = n - 1;
        }
        writer.BeginContour(start);
        int k = 0;
        while (k < count) {
            const int i = (startIndex + k) % n;
            if (IsOn(tags[i])) {
                writer.BeginCurve(TT_PRIM_LINE);
                while (k < count && IsOn(tags[(startIndex + k) % n]))
                    writer.AddPoint(pts[(startIndex + k++) % n]);
            } else {
                writer.BeginCurve(TT_PRIM_QSPLINE);
                while (k < count && !IsOn(tags[(startIndex + k) % n]))
                    writer.AddPoint(pts[(startIndex + k++) % n]);
                // A spline run ends with the on-curve point after it. For tags on, off, on, off
                // the runs are points 1 and 2, then point 3 and the start.
                if (k < count)
                    writer.AddPoint(pts[(startIndex + k++) % n]);
                else
                    writer.AddPoint(start); // the spline closes the contour
            }
        }
        writer.EndContour();
    }
    return out;
}

} // namespace gdi
