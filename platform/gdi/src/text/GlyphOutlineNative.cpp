// Conversion of quadratic FreeType outlines to native outline records.
#include "GlyphOutlineNative.h"

#include <pravane/kernel/ByteWriter.h>

#include <cstddef>

namespace gdi {
namespace {

FIXED ToFixed(FT_Pos v26dot6)
{
    // 26.6 to 16.16; values past the range of FIXED keep their low 32 bits.
    const auto v = static_cast<uint32_t>(static_cast<uint64_t>(v26dot6) << 10);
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

// Writes the records little-endian, field by field, in the layout GdiText.h pins.
class RecordWriter {
public:
    void BeginContour(const FT_Vector& start)
    {
        m_header = m_out.Size();
        m_out.WriteU32LE(0); // cb, known when the contour ends
        m_out.WriteU32LE(TT_POLYGON_TYPE);
        WritePoint(start);
    }
    void BeginCurve(WORD type)
    {
        m_curve = m_out.Size();
        m_points = 0;
        m_out.WriteU16LE(type);
        m_out.WriteU16LE(0); // cpfx, counted as points are added
    }
    void AddPoint(const FT_Vector& p)
    {
        WritePoint(p);
        m_out.PatchU16LE(m_curve + offsetof(TTPOLYCURVE, cpfx), ++m_points);
    }
    void EndContour()
    {
        m_out.PatchU32LE(
            m_header + offsetof(TTPOLYGONHEADER, cb), static_cast<DWORD>(m_out.Size() - m_header));
    }
    std::vector<BYTE> Take() { return m_out.Take(); }

private:
    void WritePoint(const FT_Vector& p)
    {
        const POINTFX point = ToPointFx(p);
        for (const FIXED& f : { point.x, point.y }) {
            m_out.WriteU16LE(f.fract);
            m_out.WriteU16LE(static_cast<uint16_t>(f.value));
        }
    }

    kernel::ByteWriter m_out;
    size_t m_header = 0;
    size_t m_curve = 0;
    WORD m_points = 0;
};

} // namespace

std::optional<std::vector<BYTE>> NativeOutlineRecords(const FT_Outline& outline)
{
    for (int i = 0; i < outline.n_points; ++i) {
        if (FT_CURVE_TAG(outline.tags[i]) == FT_CURVE_TAG_CUBIC)
            return std::nullopt;
    }
    RecordWriter writer;
    int first = 0;
    for (int c = 0; c < outline.n_contours; ++c) {
        const int last = outline.contours[c];
        if (last < first || last >= outline.n_points)
            return std::nullopt;
        const int n = last - first + 1;
        const FT_Vector* pts = outline.points + first;
        const char* tags = outline.tags + first;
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
                if (k < count)
                    writer.AddPoint(pts[(startIndex + k++) % n]);
                else
                    writer.AddPoint(start); // the spline closes the contour
            }
        }
        writer.EndContour();
    }
    return writer.Take();
}

} // namespace gdi
