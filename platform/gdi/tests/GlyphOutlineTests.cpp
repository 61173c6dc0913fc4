// GetGlyphOutline: native outlines against the font's glyph data, MAT2 transforms, metrics,
// bitmaps and the error answers.
#include "TextTestDC.h"

#include <freetype/ftoutln.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Compares what GetGlyphOutlineA answers with what FreeType reads from a reference face of the
// matching family. The native-outline tests share one path: NativeOutline asks for the size and
// then the bytes, Parse turns the bytes into points, and FromFixed makes the coordinates
// comparable. ExpectedPoints predicts the point count from FreeType's outline. The metrics, bitmap
// and error tests call the API directly, each on a DC whose font was chosen first. FIXED stores
// its fraction first, so { 0, 1 } in this matrix is 1.0.
constexpr MAT2 kIdentity { { 0, 1 }, { 0, 0 }, { 0, 0 }, { 0, 1 } };

// The fraction is unsigned and counts upward from the signed whole part, also below zero: -0.25 is
// value -1 with fract 49152, and -1 + 0.75 gives it back.
double FromFixed(FIXED f)
{
    return f.value + f.fract / 65536.0;
}

// What Parse found in one native buffer. An empty buffer leaves the defaults, so it counts as well
// formed with no contours; tests that need an outline must check the counts too.
struct ParsedOutline {
    int contours = 0;
    int points = 0; // start points and curve points
    std::vector<POINTFX> starts;
    // Starts and curve points in buffer order, so all[0] is the first contour's start and two
    // parses of the same glyph can be compared index by index.
    std::vector<POINTFX> all;
    bool wellFormed = true;
};

// Walks the records by their sizes, as the components' readers do.
ParsedOutline Parse(const std::vector<BYTE>& buffer)
{
    ParsedOutline out;
    size_t at = 0;
    while (at < buffer.size()) {
        TTPOLYGONHEADER header;
        // A tail shorter than a header cannot be a contour, so it ends the walk as malformed.
        if (buffer.size() - at < sizeof header) {
            out.wellFormed = false;
            break;
        }
        // Copied out rather than cast, since a byte buffer promises neither the alignment nor the
        // type of the record.
        std::memcpy(&header, buffer.data() + at, sizeof header);
        // cb counts the header and its curves. A value below the header size could stop the walk
        // from advancing (zero would loop for ever), and one above the remaining bytes would step
        // past the buffer.
        if (header.dwType != TT_POLYGON_TYPE || header.cb < sizeof header || header.cb > buffer.size() - at) {
            out.wellFormed = false;
            break;
        }
        ++out.contours;
        ++out.points;
        out.starts.push_back(header.pfxStart);
        out.all.push_back(header.pfxStart);
        size_t curve = at + sizeof header;
        while (curve < at + header.cb) {
            WORD type, count;
            std::memcpy(&type, buffer.data() + curve, sizeof type);
            std::memcpy(&count, buffer.data() + curve + 2, sizeof count);
            if ((type != TT_PRIM_LINE && type != TT_PRIM_QSPLINE) || count == 0) {
                out.wellFormed = false;
                return out;
            }
            for (WORD i = 0; i < count; ++i) {
                POINTFX p;
                std::memcpy(&p, buffer.data() + curve + 4 + i * sizeof p, sizeof p);
                out.all.push_back(p);
            }
            out.points += count;
            curve += 4 + count * sizeof(POINTFX);
        }
        // The curves must end exactly where cb says. One line record of 3 points gives 16 + 4 + 3
        // * 8 = 44, so cb must be 44.
        out.wellFormed = out.wellFormed && curve == at + header.cb;
        at += header.cb;
    }
    return out;
}

// Two calls: the first, without a buffer, gives the size, and the second must return that same
// size. A failure and a glyph without an outline both come back empty, so callers notice a failure
// only through the counts they compare.
std::vector<BYTE> NativeOutline(HDC dc, UINT ch, const MAT2& matrix, GLYPHMETRICS* gm)
{
    DWORD size = GetGlyphOutlineA(dc, ch, GGO_NATIVE, gm, 0, nullptr, &matrix);
    if (size == GDI_ERROR)
        return {};
    std::vector<BYTE> buffer(size);
    if (size && GetGlyphOutlineA(dc, ch, GGO_NATIVE, gm, size, buffer.data(), &matrix) != size)
        return {};
    return buffer;
}

// Expected points: each contour's own points, one more when it closes with a curve (its last
// spline ends at the start again), and one more again when it has no on-curve point at all.
int ExpectedPoints(const FT_Outline& o)
{
    // contours[c] is the index of a contour's last point, inclusive, so the next one starts at
    // last + 1. Four points ending on the curve count 4, four ending off it count 5, and four all
    // off it count 6.
    int total = 0, first = 0;
    for (int c = 0; c < o.n_contours; ++c) {
        const int last = o.contours[c];
        bool anyOn = false;
        for (int i = first; i <= last; ++i)
            anyOn = anyOn || FT_CURVE_TAG(o.tags[i]) == FT_CURVE_TAG_ON;
        total += last - first + 1;
        if (FT_CURVE_TAG(o.tags[last]) != FT_CURVE_TAG_ON || !anyOn)
            ++total;
        if (!anyOn)
            ++total;
        first = last + 1;
    }
    return total;
}

TEST(GlyphOutlineNative, ContoursAndPointsMatchTheGlyphData)
{
    const char* const families[] = { "Liberation Sans", "Liberation Serif" };
    const char* const faces[] = { "Arial", "Times New Roman" };
    for (int f = 0; f < 2; ++f) {
        ReferenceFace ref(families[f]);
        ASSERT_TRUE(ref.face());
        const int upem = ref.face()->units_per_EM;
        TextDC dc(8, 8);
        dc.UseFont(faces[f], -upem); // one pixel per font unit: coordinates are the font's own
        // A std::string, because a range-for over the bare literal would also visit its
        // terminating zero.
        for (char ch : std::string("AB8Oag&%@QWi")) {
            SCOPED_TRACE(testing::Message() << faces[f] << " '" << ch << "'");
            ASSERT_EQ(FT_Load_Char(ref.face(), static_cast<unsigned char>(ch), FT_LOAD_NO_SCALE), 0);
            // This refers to the face's single glyph slot, which the next FT_Load_Char overwrites,
            // so it holds for this character only.
            const FT_Outline& glyph = ref.face()->glyph->outline;
            GLYPHMETRICS gm {};
            ParsedOutline parsed = Parse(NativeOutline(dc.dc(), static_cast<BYTE>(ch), kIdentity, &gm));
            EXPECT_TRUE(parsed.wellFormed);
            EXPECT_EQ(parsed.contours, glyph.n_contours);
            EXPECT_EQ(parsed.points, ExpectedPoints(glyph));
            // Every point is one of the font's, in 16.16 with y up.
            for (const POINTFX& p : parsed.all) {
                bool found = false;
                // Exact comparison works because font units are whole numbers, which 16.16 and
                // double both hold without loss. Only membership is checked here, not the order of
                // the points.
                for (int i = 0; i < glyph.n_points && !found; ++i)
                    found = FromFixed(p.x) == glyph.points[i].x && FromFixed(p.y) == glyph.points[i].y;
                if (!found)
                    ADD_FAILURE() << "point " << FromFixed(p.x) << ',' << FromFixed(p.y)
                                  << " is not the font's";
            }
        }
    }
}

TEST(GlyphOutlineNative, MatrixScalesTheOutlineAndMetrics)
{
    TextDC dc(8, 8);
    dc.UseFont("Arial", -100);
    GLYPHMETRICS plainMetrics {}, scaledMetrics {};
    const MAT2 twice { { 0, 2 }, { 0, 0 }, { 0, 0 }, { 0, 2 } };
    ParsedOutline plain = Parse(NativeOutline(dc.dc(), 'R', kIdentity, &plainMetrics));
    ParsedOutline scaled = Parse(NativeOutline(dc.dc(), 'R', twice, &scaledMetrics));
    // Guards the indexing below: both outlines need the same number of points, and at least one.
    ASSERT_EQ(plain.all.size(), scaled.all.size());
    ASSERT_FALSE(plain.all.empty());
    for (size_t i = 0; i < plain.all.size(); ++i) {
        EXPECT_DOUBLE_EQ(FromFixed(scaled.all[i].x), 2 * FromFixed(plain.all[i].x));
        EXPECT_DOUBLE_EQ(FromFixed(scaled.all[i].y), 2 * FromFixed(plain.all[i].y));
    }
    // Box edges round outward to whole pixels before the doubling, hence the slack: edges at 0.3
    // and 10.2 give a width of 11, doubled 22, while the scaled edges 0.6 and 20.4 give 21.
    EXPECT_NEAR(scaledMetrics.gmBlackBoxX, 2 * plainMetrics.gmBlackBoxX, 2);
    EXPECT_NEAR(scaledMetrics.gmBlackBoxY, 2 * plainMetrics.gmBlackBoxY, 2);
    EXPECT_EQ(scaledMetrics.gmCellIncX, 2 * plainMetrics.gmCellIncX);

    // A quarter turn: x' = -y, y' = x.
    const MAT2 turn { { 0, 0 }, { 0, 1 }, { 0, -1 }, { 0, 0 } };
    GLYPHMETRICS turnedMetrics {};
    ParsedOutline turned = Parse(NativeOutline(dc.dc(), 'R', turn, &turnedMetrics));
    ASSERT_EQ(turned.all.size(), plain.all.size());
    EXPECT_DOUBLE_EQ(FromFixed(turned.all[0].x), -FromFixed(plain.all[0].y));
    EXPECT_DOUBLE_EQ(FromFixed(turned.all[0].y), FromFixed(plain.all[0].x));
    // The advance is a vector and turns with the glyph: (advance, 0) becomes (0, advance).
    EXPECT_EQ(turnedMetrics.gmCellIncX, 0);
    EXPECT_EQ(turnedMetrics.gmCellIncY, plainMetrics.gmCellIncX);
}

TEST(GlyphOutlineMetrics, BlackBoxOriginAndAdvance)
{
    ReferenceFace ref("Liberation Sans");
    ASSERT_TRUE(ref.face());
    TextDC dc(8, 8);
    dc.UseFont("Arial", -48);
    FT_Set_Pixel_Sizes(ref.face(), 0, 48);
    for (char ch : std::string("Ajy.")) {
        SCOPED_TRACE(ch);
        GLYPHMETRICS gm {};
        ASSERT_NE(GetGlyphOutlineA(dc.dc(), static_cast<BYTE>(ch), GGO_METRICS, &gm, 0, nullptr, &kIdentity),
            GDI_ERROR);
        // Loaded without hinting, so that the box comes from the plainly scaled outline.
        ASSERT_EQ(FT_Load_Char(ref.face(), static_cast<unsigned char>(ch), FT_LOAD_NO_HINTING), 0);
        FT_BBox box;
        // The control box covers off-curve points as well as the curve itself, in 1/64 pixel.
        FT_Outline_Get_CBox(&ref.face()->glyph->outline, &box);
        // The shift rounds down, also below zero, and adding 63 first rounds up: xMin -70 gives -2
        // and xMax 130 gives 3, a box 5 pixels wide.
        EXPECT_EQ(gm.gmptGlyphOrigin.x, box.xMin >> 6);
        EXPECT_EQ(gm.gmptGlyphOrigin.y, (box.yMax + 63) >> 6);
        EXPECT_EQ(static_cast<LONG>(gm.gmBlackBoxX), ((box.xMax + 63) >> 6) - (box.xMin >> 6));
        EXPECT_EQ(static_cast<LONG>(gm.gmBlackBoxY), ((box.yMax + 63) >> 6) - (box.yMin >> 6));
        INT width = 0;
        GetCharWidth32A(dc.dc(), static_cast<BYTE>(ch), static_cast<BYTE>(ch), &width);
        EXPECT_EQ(gm.gmCellIncX, width);
        EXPECT_EQ(gm.gmCellIncY, 0);
    }
    // A space has no outline: a one-pixel box, an advance, and an empty native buffer.
    GLYPHMETRICS space {};
    EXPECT_EQ(GetGlyphOutlineA(dc.dc(), ' ', GGO_NATIVE, &space, 0, nullptr, &kIdentity), 0u);
    EXPECT_EQ(space.gmBlackBoxX, 1u);
    EXPECT_EQ(space.gmBlackBoxY, 1u);
    EXPECT_GT(space.gmCellIncX, 0);
}

TEST(GlyphOutlineBitmap, RowsAreWholeDwords)
{
    TextDC dc(8, 8);
    dc.UseFont("Arial", -40);
    GLYPHMETRICS gm {};
    DWORD size = GetGlyphOutlineA(dc.dc(), 'H', GGO_BITMAP, &gm, 0, nullptr, &kIdentity);
    ASSERT_NE(size, GDI_ERROR);
    // Rows are padded to 32 bits: a width of 32 takes 4 bytes and a width of 33 takes 8.
    const UINT pitch = (gm.gmBlackBoxX + 31) / 32 * 4;
    EXPECT_EQ(size, pitch * gm.gmBlackBoxY);
    std::vector<BYTE> bits(size);
    ASSERT_EQ(GetGlyphOutlineA(dc.dc(), 'H', GGO_BITMAP, &gm, size, bits.data(), &kIdentity), size);
    // The crossbar of the H fills a middle row from edge to edge; the top row has a gap.
    auto on = [&](UINT x, UINT y) { return (bits[y * pitch + x / 8] >> (7 - x % 8)) & 1; };
    UINT middle = gm.gmBlackBoxY / 2;
    // The highest bit of a byte is its leftmost pixel, so x = 10 is bit 5 of byte 1. The box is
    // tight around the glyph, which puts the left stem in the corner.
    EXPECT_TRUE(on(0, 0));
    EXPECT_FALSE(on(gm.gmBlackBoxX / 2, 0));
    EXPECT_TRUE(on(gm.gmBlackBoxX / 2, middle));
}

TEST(GlyphOutlineErrors, Table)
{
    TextDC dc(8, 8);
    dc.UseFont("Arial", -20);
    GLYPHMETRICS gm {};
    // Eight bytes do not hold even one 16-byte contour header, so the buffer is too small for any
    // outline.
    std::vector<BYTE> small(8);
    const DWORD needed = GetGlyphOutlineA(dc.dc(), 'A', GGO_NATIVE, &gm, 0, nullptr, &kIdentity);
    ASSERT_NE(needed, GDI_ERROR);
    EXPECT_GT(needed, small.size());
    EXPECT_EQ(GetGlyphOutlineA(
                  dc.dc(), 'A', GGO_NATIVE, &gm, static_cast<DWORD>(small.size()), small.data(), &kIdentity),
        GDI_ERROR);
    EXPECT_EQ(GetGlyphOutlineA(dc.dc(), 'A', GGO_NATIVE, &gm, 0, nullptr, nullptr), GDI_ERROR);
    EXPECT_EQ(GetGlyphOutlineA(dc.dc(), 'A', GGO_NATIVE, nullptr, 0, nullptr, &kIdentity), GDI_ERROR);
    EXPECT_EQ(GetGlyphOutlineA(dc.dc(), 'A', GGO_GRAY8_BITMAP, &gm, 0, nullptr, &kIdentity), GDI_ERROR);
    EXPECT_EQ(GetGlyphOutlineA(nullptr, 'A', GGO_METRICS, &gm, 0, nullptr, &kIdentity), GDI_ERROR);
    // With GGO_GLYPH_INDEX the character argument is a glyph index, and this one is beyond the 16
    // bits a TrueType index has.
    EXPECT_EQ(GetGlyphOutlineA(dc.dc(), 0xFFFFFF, GGO_NATIVE | GGO_GLYPH_INDEX, &gm, 0, nullptr, &kIdentity),
        GDI_ERROR);
    // A transform that would make a bitmap of gigabytes is refused.
    const MAT2 huge { { 0, 30000 }, { 0, 0 }, { 0, 0 }, { 0, 30000 } };
    EXPECT_EQ(GetGlyphOutlineA(dc.dc(), 'A', GGO_BITMAP, &gm, 0, nullptr, &huge), GDI_ERROR);
    // The same matrix passes for a native outline, whose size follows the number of points and not
    // the scale.
    EXPECT_NE(GetGlyphOutlineA(dc.dc(), 'A', GGO_NATIVE, &gm, 0, nullptr, &huge), GDI_ERROR);
}

} // namespace
