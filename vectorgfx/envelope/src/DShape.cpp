// What every envelope shape shares: warping points through the outline, tests on the outline,
// and the archive form and block of the control points.
#include <envelope/DShape.h>

#include "Truncate.h"

#include <jv32/Geometry.h>
#include <pravane/gdi/Rects.h>
#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/ByteWriter.h>
#include <pravane/kernel/Corruption.h>

#include <array>
#include <cstdint>

IMPLEMENT_DYNAMIC(DShape, CObject)

namespace {

constexpr DWORD kArchiveMagic = 0x53484150; // "PAHS" in file order
constexpr DWORD kArchivePointBytes = 8 * DShape::kControlPoints;
// Room for the point list of any shape kind.
constexpr int kPointBuffer = 128;

constexpr char kPointsBlock[] = "ShPt";
constexpr DWORD kPointsBlockBytes = 8 * DShape::kPointList;

// One side's 40 warping samples, read linearly at t and extrapolated along the end segments.
struct SideSamples {
    const POINT* q;

    POINT At(double t) const
    {
        constexpr int last = DShape::kSideSamples - 1;
        const double s = last * t;
        if (s >= last)
            return Along(q[last], q[last - 1], q[last], s - last);
        if (s < 0)
            return Along(q[0], q[0], q[1], s);
        const int k = static_cast<int>(s);
        return Along(q[k], q[k], q[k + 1], s - k);
    }

    // base + f (to - from), each coordinate truncated.
    static POINT Along(POINT base, POINT from, POINT to, double f)
    {
        return { envelope::TruncToInt(base.x + f * (static_cast<double>(to.x) - from.x)),
            envelope::TruncToInt(base.y + f * (static_cast<double>(to.y) - from.y)) };
    }
};

// The Coons patch of the outline with bilinear blending: the point at (u, v) of the unit square.
template <typename Point>
void WarpThroughOutline(
    const POINT (&outline)[DShape::kOutlinePoints], const RECT& source, Point* points, int count, auto store)
{
    const SideSamples top { &outline[0] }, right { &outline[39] }, bottom { &outline[78] },
        left { &outline[117] };
    const POINT c00 = outline[0], c10 = outline[39], c11 = outline[78], c01 = outline[117];
    const double width = static_cast<double>(source.right) - source.left;
    const double height = static_cast<double>(source.bottom) - source.top;
    for (int i = 0; i < count; ++i) {
        const double u = (points[i].x - static_cast<double>(source.left)) / width;
        const double v = (points[i].y - static_cast<double>(source.top)) / height;
        const POINT t = top.At(u), r = right.At(v), b = bottom.At(1 - u), l = left.At(1 - v);
        auto blend = [&](auto coord) {
            return (1 - v) * coord(t) + v * coord(b) + (1 - u) * coord(l) + u * coord(r)
                - ((1 - u) * (1 - v) * coord(c00) + u * (1 - v) * coord(c10) + u * v * coord(c11)
                    + (1 - u) * v * coord(c01));
        };
        store(points[i], envelope::TruncToInt(blend([](POINT p) { return static_cast<double>(p.x); })),
            envelope::TruncToInt(blend([](POINT p) { return static_cast<double>(p.y); })));
    }
}

} // namespace

POINT* DShape::WarpPoints(RECT source, POINT* points, int count) const
{
    if (gdi::IsEmpty(source) || !points || count <= 0)
        return points;
    WarpThroughOutline(m_ptOutline, source, points, count, [](POINT& pt, int x, int y) { pt = { x, y }; });
    return points + count;
}

POINTS* DShape::WarpPoints(RECT source, POINTS* points, int count) const
{
    // Mirrored sources are fine here; only a source without extent cannot be divided by.
    if (source.right == source.left || source.bottom == source.top || !points || count <= 0)
        return points;
    WarpThroughOutline(m_ptOutline, source, points, count, [](POINTS& pt, int x, int y) {
        pt = { static_cast<SHORT>(x), static_cast<SHORT>(y) };
    });
    return points + count;
}

void DShape::CopyShape(DShape*) { }

bool DShape::operator==(const DShape& other) const
{
    for (int i = 0; i < kOutlinePoints; ++i) {
        if (m_ptOutline[i].x != other.m_ptOutline[i].x || m_ptOutline[i].y != other.m_ptOutline[i].y)
            return false;
    }
    return true;
}

BOOL DShape::GetBoundRect(RECT* rect)
{
    if (!rect)
        return FALSE;
    Recalc();
    return SetBoundRect(rect, m_ptOutline, kOutlinePoints);
}

POINT DShape::GetCenter() const
{
    int64_t sx = 0, sy = 0;
    for (const POINT& pt : m_ptOutline) {
        sx += pt.x;
        sy += pt.y;
    }
    return { static_cast<LONG>(sx / kOutlinePoints), static_cast<LONG>(sy / kOutlinePoints) };
}

BOOL DShape::PtInShape(int x, int y)
{
    Recalc();
    // Even-odd crossings of a ray toward +x, each edge counted on a half-open range of y; the
    // products are taken in 64 bits so that far points cannot overflow them.
    auto crosses = [x, y](POINT a, POINT b) {
        if (!((a.y < y && y <= b.y) || (b.y < y && y <= a.y)))
            return false;
        const int64_t dy = static_cast<int64_t>(b.y) - a.y;
        const int64_t lhs = (static_cast<int64_t>(x) - a.x) * dy;
        const int64_t rhs = (static_cast<int64_t>(y) - a.y) * (static_cast<int64_t>(b.x) - a.x);
        return (dy > 0) == (lhs < rhs);
    };
    bool inside = false;
    const POINT first = m_ptOutline[0], last = m_ptOutline[kOutlinePoints - 1];
    if ((first.x != last.x || first.y != last.y) && crosses(last, first))
        inside = !inside;
    for (int j = kOutlinePoints - 2; j >= 0; --j) {
        if (crosses(m_ptOutline[j], m_ptOutline[j + 1]))
            inside = !inside;
    }
    return inside ? TRUE : FALSE;
}

BOOL DShape::CompareShape(DShape* other, int tolerance)
{
    if (!other)
        return FALSE;
    Recalc();
    other->Recalc();
    return ComparePoly(m_ptOutline, other->m_ptOutline, kOutlinePoints, tolerance);
}

void DShape::Serialize(CArchive& ar)
{
    m_bValid = 0;
    if (ar.IsStoring()) {
        std::array<POINT, kPointBuffer> points {};
        const int count = GetPoints(nullptr) > 0 ? GetPoints(points.data()) : 0;
        ar << kArchiveMagic << static_cast<DWORD>(8 * count);
        for (int i = 0; i < count; ++i)
            ar << static_cast<int>(points[i].x) << static_cast<int>(points[i].y);
        m_bValid = count != 0 ? 1 : 0;
        return;
    }
    DWORD magic = 0, bytes = 0;
    ar >> magic;
    if (magic != kArchiveMagic)
        return;
    ar >> bytes;
    // Only the twelve control points make a shape; any other count leaves it as it was.
    if (bytes != kArchivePointBytes) {
        if (bytes != 0)
            (void)kernel::Corrupt("shape archive point bytes are not 96");
        return;
    }
    std::array<POINT, kControlPoints> points {};
    for (POINT& pt : points) {
        int x = 0, y = 0;
        ar >> x >> y;
        pt = { x, y };
    }
    SetPoints(points.data());
    m_bValid = 1;
}

BOOL DShape::Save(DRIFF& riff)
{
    if (GetPoints(nullptr) <= 0)
        return FALSE;
    std::array<POINT, kPointBuffer> points {};
    GetPoints(points.data());
    kernel::ByteWriter out;
    for (int i = 0; i < kPointList; ++i) {
        out.WriteU32LE(static_cast<uint32_t>(points[i].x));
        out.WriteU32LE(static_cast<uint32_t>(points[i].y));
    }
    return riff.MakeBlock(kPointsBlock, out.Bytes().data(), static_cast<DWORD>(out.Bytes().size())) == 0;
}

BOOL DShape::Open(DRIFF& riff)
{
    DWORD size = 0;
    if (riff.FindBlock(kPointsBlock, &size) == BIO_DATA) {
        std::array<uint8_t, kPointsBlockBytes> bytes {};
        // A block of any other size is not a point list; the shape stays as it was.
        if (size != kPointsBlockBytes)
            (void)kernel::Corrupt("shape point block is not 104 bytes");
        else if (riff.ReadBlock(bytes.data(), kPointsBlockBytes) == 0) {
            kernel::ByteReader in { std::span<const uint8_t>(bytes) };
            std::array<POINT, kPointList> points {};
            for (POINT& pt : points) {
                int32_t x = 0, y = 0;
                in.ReadS32LE(x);
                in.ReadS32LE(y);
                pt = { x, y };
            }
            SetPoints(points.data());
        }
    }
    riff.ExitFromBlock();
    return TRUE;
}
