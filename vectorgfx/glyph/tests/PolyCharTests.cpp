// GetPolyChar's polygon buffer: its header and closed contours, raw curves, mirroring, the
// characters that give none, and a block that grows with the points instead of overrunning.
#include "GlyphTestDC.h"
#include "PolyBuffer.h"

#include <pravane/kernel/ByteOrder.h>

#include <vector>

namespace {

// The block's bytes as the caller sees them.
struct PolyBuffer {
    // Copies the whole block and takes it over: it is freed here, so a handle passed in must not
    // be used afterwards. That lets the tests hand over a GetPolyChar result directly.
    explicit PolyBuffer(HGLOBAL block)
    {
        kernel::GlobalLockGuard locked(block);
        const auto* bytes = locked.As<const uint8_t>();
        size = GlobalSize(block);
        data.assign(bytes, bytes + size);
        GlobalFree(block);
    }
    // `offset` counts bytes from the start of the block. The cast to a signed value matters
    // because mirrored widths and advances are negative. Nothing checks the range, so offset + 4
    // must not pass `size`.
    int32_t Field(size_t offset) const
    {
        return static_cast<int32_t>(kernel::LoadLE<uint32_t>(data.data() + offset));
    }
    // `index` runs through the points of all contours together, not within one. A point takes 8
    // bytes, x before y: point 2 has its x at POLYBUF_POINTS + 16 and its y at + 20.
    POINT Point(size_t index) const
    {
        return { Field(POLYBUF_POINTS + index * 8), Field(POLYBUF_POINTS + index * 8 + 4) };
    }
    // GlobalSize may answer more than was asked for, so the tests compare it with a lower bound
    // and not for equality.
    size_t size;
    std::vector<uint8_t> data;
};

TEST(PolyChar, BufferHoldsTheGlyphsClosedContours)
{
    LOGFONTA font = TestFont(-100);
    // The position 50, 20 is not zero so that a point or field that misses the offset shows up. Of
    // "Bed" only the "B" counts, which the advance below confirms against the extent of "B" alone.
    HGLOBAL block = GetPolyChar(nullptr, 50, 20, "Bed", &font, 1, FALSE, FALSE, nullptr, nullptr, FALSE);
    ASSERT_NE(block, nullptr);
    const PolyBuffer b(block);
    EXPECT_GE(b.size, size_t { POLYBUF_SIZE });
    EXPECT_EQ(b.Field(POLYBUF_POINT_OFFSET), 212);
    EXPECT_EQ(b.Field(POLYBUF_CELL_LEFT), 50);
    EXPECT_EQ(b.Field(POLYBUF_CELL_TOP), 20);
    EXPECT_GT(b.Field(POLYBUF_CELL_WIDTH), 0);
    EXPECT_GT(b.Field(POLYBUF_CELL_HEIGHT), 0);
    SIZE extent {};
    ASSERT_TRUE(GetPolyTextExtentPoint32(nullptr, "B", 1, &extent, &font, FALSE, FALSE, nullptr, nullptr));
    EXPECT_EQ(b.Field(POLYBUF_ADVANCE), extent.cx);

    const int contours = b.Field(POLYBUF_CONTOURS);
    EXPECT_EQ(contours, 3); // "B": the outside and two counters
    // The contours lie back to back in one point array, so a contour starts at the sum of the
    // counts before it: after counts of 5 and 8 the third one starts at point 13.
    size_t first = 0;
    for (int c = 0; c < contours; ++c) {
        const int count = b.Field(POLYBUF_CONTOUR_POINTS + c * 4);
        // A closed contour repeats its first point at the end, so even a triangle takes 4. The
        // test stops here on a bad count because the count is used as an index next.
        ASSERT_GT(count, 3);
        const POINT start = b.Point(first), end = b.Point(first + count - 1);
        EXPECT_EQ(start.x, end.x);
        EXPECT_EQ(start.y, end.y);
        for (int i = 0; i < count; ++i) {
            const POINT p = b.Point(first + i);
            EXPECT_GE(p.x, 50);
            EXPECT_LE(p.x, 50 + b.Field(POLYBUF_CELL_WIDTH));
            EXPECT_GE(p.y, 20);
            EXPECT_LE(p.y, 20 + b.Field(POLYBUF_CELL_HEIGHT));
        }
        first += count;
    }
    // After the loop `first` is the sum of the contour counts, which has to agree with the total
    // in the header.
    EXPECT_EQ(b.Field(POLYBUF_TOTAL_POINTS), static_cast<int32_t>(first));
}

TEST(PolyChar, MirroringAndRawCurves)
{
    LOGFONTA font = TestFont(-100);
    // With the cell at 0, 0 mirroring in x is a plain change of sign, so points can be compared
    // index by index without an offset.
    const PolyBuffer plain(GetPolyChar(nullptr, 0, 0, "o", &font, 1, FALSE, FALSE, nullptr, nullptr, FALSE));
    const PolyBuffer mirrored(
        GetPolyChar(nullptr, 0, 0, "o", &font, 1, TRUE, FALSE, nullptr, nullptr, FALSE));
    EXPECT_EQ(mirrored.Field(POLYBUF_CELL_WIDTH), -plain.Field(POLYBUF_CELL_WIDTH));
    EXPECT_EQ(mirrored.Field(POLYBUF_ADVANCE), -plain.Field(POLYBUF_ADVANCE));
    // Stops the test on a mismatch, since the loop reads both buffers with the same index.
    ASSERT_EQ(mirrored.Field(POLYBUF_TOTAL_POINTS), plain.Field(POLYBUF_TOTAL_POINTS));
    for (int i = 0; i < plain.Field(POLYBUF_TOTAL_POINTS); ++i) {
        EXPECT_NEAR(mirrored.Point(i).x, -plain.Point(i).x, 1);
        EXPECT_EQ(mirrored.Point(i).y, plain.Point(i).y);
    }

    // "o" is all curves: four points a segment, the middle two marked as control points.
    const PolyBuffer raw(GetPolyChar(nullptr, 0, 0, "o", &font, 1, FALSE, FALSE, nullptr, nullptr, TRUE));
    // The mark is the top bit of both coordinates, which is also the sign bit of a LONG. The glyph
    // is therefore taken unmirrored at 0, 0, so that negative coordinates are not mistaken for
    // marks.
    int marked = 0;
    for (int i = 0; i < raw.Field(POLYBUF_TOTAL_POINTS); ++i)
        marked += (raw.Point(i).x & 0x80000000) && (raw.Point(i).y & 0x80000000);
    EXPECT_GT(marked, 8);
    // Flattening replaces a curve segment by a run of short lines, so the raw form needs fewer
    // points.
    EXPECT_LT(raw.Field(POLYBUF_TOTAL_POINTS), plain.Field(POLYBUF_TOTAL_POINTS));
}

TEST(PolyChar, FinerQualityGivesMorePoints)
{
    LOGFONTA font = TestFont(-200);
    GlyphDC target(8, 8);
    // Both calls use the same font and DC and differ only in quality, 1 against 15. The larger
    // number allows a larger deviation from the curve, which takes fewer points.
    const PolyBuffer fine(
        GetPolyChar(target.dc(), 0, 0, "S", &font, 1, FALSE, FALSE, nullptr, nullptr, FALSE));
    const PolyBuffer coarse(
        GetPolyChar(target.dc(), 0, 0, "S", &font, 15, FALSE, FALSE, nullptr, nullptr, FALSE));
    EXPECT_GT(fine.Field(POLYBUF_TOTAL_POINTS), coarse.Field(POLYBUF_TOTAL_POINTS));
}

TEST(PolyChar, NoBufferForBlanksControlsAndMissingArguments)
{
    LOGFONTA font = TestFont(-20);
    // " x" gives no buffer although a visible character follows: the first character alone
    // decides.
    for (const char* text : { " ", "\x01", "", " x" }) {
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_EQ(GetPolyChar(nullptr, 0, 0, text, &font, 1, FALSE, FALSE, nullptr, nullptr, FALSE), nullptr);
    }
    EXPECT_EQ(GetPolyChar(nullptr, 0, 0, nullptr, &font, 1, FALSE, FALSE, nullptr, nullptr, FALSE), nullptr);
    EXPECT_EQ(GetPolyChar(nullptr, 0, 0, "x", nullptr, 1, FALSE, FALSE, nullptr, nullptr, FALSE), nullptr);
}

TEST(PolyChar, BlockGrowsToHoldEveryPoint)
{
    // More points than the least block holds (7,973): the block is made large enough.
    glyph::GlyphPolygons many;
    // The counts must add up to the number of points pushed below: 6000 + 4000 = 10000.
    many.contourPoints = { 6000, 4000 };
    // Each point has its own value, so a lost or shifted point would show, and the negative y
    // checks that the sign survives.
    for (int i = 0; i < 10000; ++i)
        many.points.push_back({ i, -i });
    const PolyBuffer b(glyph::MakePolyBuffer(many));
    // Has to hold before the reads below: point 9999 takes the last 8 of the 80,000 point bytes.
    ASSERT_GE(b.size, size_t { POLYBUF_POINTS } + 10000 * 8);
    EXPECT_EQ(b.Field(POLYBUF_CONTOURS), 2);
    // The counts are 4 bytes each, so + 4 is the second contour's.
    EXPECT_EQ(b.Field(POLYBUF_CONTOUR_POINTS + 4), 4000);
    EXPECT_EQ(b.Field(POLYBUF_TOTAL_POINTS), 10000);
    EXPECT_EQ(b.Point(9999).x, 9999);
    EXPECT_EQ(b.Point(9999).y, -9999);
}

} // namespace
