// Frames to packed DIBs: each depth and kind pixel by pixel, then frames whose parameters
// disagree with the data they came with, then frames made line by line as their reads come.
#include "FrameDib.h"

#include <win32/GdiTypes.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

namespace {

using sanesource::DibLayout;
using sanesource::FrameKind;
using sanesource::FrameParameters;

// Checks the conversion of scanned frames to packed DIBs, both from whole buffers and from reads
// of varying size. Convert plans a layout, writes the DIB and takes the result apart into a Dib,
// whose rows are turned top-down so that tests can list them in reading order. The refusal tests
// call the planning and writing functions directly, and the line-by-line tests use the whole-frame
// result as their reference.
struct Dib {
    BITMAPINFOHEADER header {};
    std::vector<RGBQUAD> colours;
    std::vector<std::vector<uint8_t>> rowsTopDown; // each row's used bytes
};

// Plans from the number of bytes at hand, writes, then reads the header, colours and rows back
// from the raw output. An empty result means that planning or writing refused the frame. The
// buffer starts as 0xEE, so a byte the writer should have set but skipped shows up as a mismatch.
std::optional<Dib> Convert(const FrameParameters& frame, const std::vector<uint8_t>& data, double dpi = 100)
{
    const std::optional<DibLayout> layout = sanesource::PlanDib(frame, data.size());
    if (!layout)
        return std::nullopt;
    std::vector<uint8_t> out(layout->size, 0xEE);
    if (!sanesource::WriteDib(*layout, frame, data, dpi, out))
        return std::nullopt;
    Dib dib;
    std::memcpy(&dib.header, out.data(), sizeof dib.header);
    dib.colours.resize(layout->colours);
    if (layout->colours)
        std::memcpy(dib.colours.data(), out.data() + sizeof dib.header, layout->colours * sizeof(RGBQUAD));
    // Bits rounded up to whole bytes: 10 pixels of 1 bit use 17 / 8 = 2 bytes, 3 pixels of 24 bits
    // use 79 / 8 = 9. What follows up to the stride is padding and must be 0.
    const size_t used = (static_cast<size_t>(layout->width) * layout->bitCount + 7) / 8;
    // The DIB stores its bottom row first, so walking from the last stored row down to row 0 gives
    // the picture from the top.
    for (int32_t y = layout->height - 1; y >= 0; --y) {
        const uint8_t* row = out.data() + layout->bitsOffset + static_cast<size_t>(y) * layout->stride;
        dib.rowsTopDown.emplace_back(row, row + used);
        for (size_t pad = used; pad < layout->stride; ++pad)
            EXPECT_EQ(row[pad], 0) << "row padding";
    }
    return dib;
}

// The samples are copied in the machine's own byte order, so the 16-bit cases expect the converter
// to read them that way too.
std::vector<uint8_t> Words(std::initializer_list<uint16_t> samples)
{
    std::vector<uint8_t> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), std::data(samples), bytes.size());
    return bytes;
}

TEST(FrameDib, EachKindAndDepthGivesItsPixels)
{
    // The frame's numbers are depth, bytes per line, pixels per line and lines. In the first case
    // each line is 4 bytes for 3 pixels, so the 99s must not reach the picture. In the lineart
    // case 10 pixels fill one byte and two bits of the next, so 0xFF is cut to 0xC0.
    const struct {
        const char* what;
        FrameParameters frame;
        std::vector<uint8_t> data;
        uint16_t bitCount;
        std::vector<std::vector<uint8_t>> rows;
    } cases[] = {
        { "gray 8 with a padded line", { FrameKind::Gray, 8, 4, 3, 2 }, { 1, 2, 3, 99, 4, 5, 6, 99 }, 8,
            { { 1, 2, 3 }, { 4, 5, 6 } } },
        { "gray 16 keeps the high byte", { FrameKind::Gray, 16, 4, 2, 1 }, Words({ 0x12FF, 0xAB01 }), 8,
            { { 0x12, 0xAB } } },
        { "RGB 8 becomes BGR", { FrameKind::Rgb, 8, 6, 2, 1 }, { 1, 2, 3, 4, 5, 6 }, 24,
            { { 3, 2, 1, 6, 5, 4 } } },
        { "RGB 16 becomes BGR of high bytes", { FrameKind::Rgb, 16, 6, 1, 1 },
            Words({ 0x1001, 0x2002, 0x3003 }), 24, { { 0x30, 0x20, 0x10 } } },
        { "lineart keeps its bits, the tail cleared", { FrameKind::Gray, 1, 2, 10, 1 }, { 0xA5, 0xFF }, 1,
            { { 0xA5, 0xC0 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<Dib> dib = Convert(c.frame, c.data);
        ASSERT_TRUE(dib);
        EXPECT_EQ(dib->header.biBitCount, c.bitCount);
        EXPECT_EQ(dib->header.biHeight, static_cast<LONG>(c.rows.size())); // bottom-up
        EXPECT_EQ(dib->rowsTopDown, c.rows);
    }
}

// Colour lines go several pixels at a time where the machine allows, the rest one by one: every
// width up to a few steps, with a padded line, swaps each pixel and only it.
TEST(FrameDib, ColourLinesOfEveryWidthBecomeBgr)
{
    for (int width = 1; width <= 40; ++width) {
        SCOPED_TRACE(width);
        // Two spare bytes end each line. A converter that stepped by width * 3 would start the
        // second line too early and fail.
        const int bytesPerLine = width * 3 + 2;
        std::vector<uint8_t> data(static_cast<size_t>(bytesPerLine) * 2);
        // As 37 is odd, the values repeat only after 256 bytes, so the three samples of a pixel
        // and its neighbours all differ and a wrong swap cannot go unnoticed.
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<uint8_t>(i * 37 + 11);
        const std::optional<Dib> dib = Convert({ FrameKind::Rgb, 8, bytesPerLine, width, 2 }, data);
        ASSERT_TRUE(dib);
        for (size_t y = 0; y < 2; ++y) {
            const uint8_t* line = data.data() + y * static_cast<size_t>(bytesPerLine);
            std::vector<uint8_t> bgr;
            for (int x = 0; x < width; ++x)
                bgr.insert(bgr.end(), { line[3 * x + 2], line[3 * x + 1], line[3 * x] });
            EXPECT_EQ(dib->rowsTopDown[y], bgr) << "line " << y;
        }
    }
}

TEST(FrameDib, ColourTablesAndResolution)
{
    // Dots per inch become dots per metre by dividing by 0.0254: 300 gives 11811.02, stored as
    // 11811, and the default 100 used below gives 3937.
    const std::optional<Dib> lineart = Convert({ FrameKind::Gray, 1, 1, 8, 1 }, { 0x0F }, 300);
    ASSERT_TRUE(lineart);
    ASSERT_EQ(lineart->colours.size(), 2u);
    EXPECT_EQ(lineart->colours[0].rgbRed, 255); // 0 is white
    EXPECT_EQ(lineart->colours[1].rgbRed, 0); // 1 is black
    EXPECT_EQ(lineart->header.biXPelsPerMeter, 11811);
    EXPECT_EQ(lineart->header.biYPelsPerMeter, 11811);

    const std::optional<Dib> gray = Convert({ FrameKind::Gray, 8, 1, 1, 1 }, { 7 });
    ASSERT_TRUE(gray);
    ASSERT_EQ(gray->colours.size(), 256u);
    EXPECT_EQ(gray->colours[200].rgbGreen, 200);
    EXPECT_EQ(gray->header.biXPelsPerMeter, 3937);
    // One 8-bit pixel takes a single byte, but rows are padded to 4 bytes and the image size
    // counts the padding.
    EXPECT_EQ(gray->header.biSizeImage, 4u);
}

TEST(FrameDib, TheDataBoundWhatTheParametersClaim)
{
    const std::vector<uint8_t> twoLinesAndAHalf = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
    // Ten bytes at 4 per line make two whole lines, and the 2 bytes left over are dropped. A
    // promised line count can lower the height but not raise it. The width is bounded the same
    // way: a 4-byte line holds one RGB pixel of 3 bytes, and a 1-byte lineart line holds 8 pixels
    // whatever is claimed.
    const struct {
        const char* what;
        FrameParameters frame;
        int32_t width, height;
    } cases[] = {
        { "more lines promised than read", { FrameKind::Gray, 8, 4, 4, 9 }, 4, 2 },
        { "lines unknown, whole lines read", { FrameKind::Gray, 8, 4, 4, -1 }, 4, 2 },
        { "fewer lines than read", { FrameKind::Gray, 8, 4, 4, 1 }, 4, 1 },
        { "more pixels than a line holds", { FrameKind::Rgb, 8, 4, 50, -1 }, 1, 2 },
        { "lineart wider than its line", { FrameKind::Gray, 1, 1, 30, -1 }, 8, 10 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<DibLayout> layout = sanesource::PlanDib(c.frame, twoLinesAndAHalf.size());
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->width, c.width);
        EXPECT_EQ(layout->height, c.height);
        // Writing has to accept the reduced layout as well, not just planning.
        EXPECT_TRUE(Convert(c.frame, twoLinesAndAHalf));
    }
    // A line whose length in bits passes an int still holds only the pixels it names.
    const std::optional<DibLayout> longLine
        = sanesource::PlanDib({ FrameKind::Gray, 8, 387455244, 4, -1 }, 387455244);
    // 387455244 bytes are 3099641952 bits, above the 2147483647 a 32-bit int holds. Planning takes
    // only the byte count, so the test needs no buffer of that size.
    ASSERT_TRUE(longLine);
    EXPECT_EQ(longLine->width, 4);
    EXPECT_EQ(longLine->height, 1);
}

TEST(FrameDib, FramesThatMakeNoPictureAreRefused)
{
    // The byte counts matter in some cases: 3 bytes are less than one 4-byte line, and an RGB
    // pixel of 16-bit samples needs 6 bytes where the line has 5. The last frame would still need
    // 65536 * 3 * 65536 = 12884901888 bytes of pixels at 24 bits, more than a 32-bit size can
    // express.
    const struct {
        const char* what;
        FrameParameters frame;
        size_t bytesRead;
    } cases[] = {
        { "depth 4", { FrameKind::Gray, 4, 4, 4, 1 }, 4 },
        { "lineart colour", { FrameKind::Rgb, 1, 4, 4, 1 }, 4 },
        { "no bytes per line", { FrameKind::Gray, 8, 0, 4, 1 }, 4 },
        { "negative bytes per line", { FrameKind::Gray, 8, -4, 4, 1 }, 4 },
        { "no pixels per line", { FrameKind::Gray, 8, 4, 0, 1 }, 4 },
        { "no whole line read", { FrameKind::Gray, 8, 4, 4, 1 }, 3 },
        { "zero lines", { FrameKind::Gray, 8, 4, 4, 0 }, 4 },
        { "a line too short for one pixel", { FrameKind::Rgb, 16, 5, 4, 1 }, 5 },
        { "past the largest transfer", { FrameKind::Rgb, 16, 393216, 65536, -1 }, size_t { 393216 } * 65536 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(sanesource::PlanDib(c.frame, c.bytesRead));
    }
}

TEST(FrameDib, WriteRefusesALayoutOfOtherData)
{
    const FrameParameters frame { FrameKind::Gray, 8, 4, 4, -1 };
    const std::vector<uint8_t> data(8, 1);
    const std::optional<DibLayout> layout = sanesource::PlanDib(frame, 16); // four lines, not two
    ASSERT_TRUE(layout);
    std::vector<uint8_t> out(layout->size, 0xEE);
    EXPECT_FALSE(sanesource::WriteDib(*layout, frame, data, 100, out));
    // The refusal must come before the first write, so the buffer still holds its filler.
    EXPECT_EQ(out, std::vector<uint8_t>(layout->size, 0xEE));
    const std::optional<DibLayout> fits = sanesource::PlanDib(frame, data.size());
    // One byte short of the planned size is enough for a refusal.
    std::vector<uint8_t> small(fits->size - 1);
    EXPECT_FALSE(sanesource::WriteDib(*fits, frame, data, 100, small));
}

// A frame taken line by line, its bytes in reads of `chunk`, gives the DIB the whole frame gives.
TEST(FrameDib, LineByLineGivesWhatTheWholeFrameGives)
{
    // Sixty bytes cover the longest case, which reads 42; each case takes its data from the front.
    std::vector<uint8_t> bytes(60);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    const struct {
        const char* what;
        FrameParameters frame;
        size_t bytesRead;
    } cases[] = {
        { "RGB 8, every line", { FrameKind::Rgb, 8, 9, 3, 4 }, 36 },
        { "RGB 16 with a padded line", { FrameKind::Rgb, 16, 14, 2, 3 }, 42 },
        { "gray 8, fewer lines than promised", { FrameKind::Gray, 8, 5, 5, 9 }, 20 },
        { "gray 16, a part line at the end", { FrameKind::Gray, 16, 6, 3, 4 }, 21 },
        { "lineart, more lines than promised", { FrameKind::Gray, 1, 2, 11, 3 }, 10 },
        { "one line of many promised, then a part", { FrameKind::Rgb, 8, 6, 2, 8 }, 9 },
    };
    for (const auto& c : cases) {
        const std::span<const uint8_t> data(bytes.data(), c.bytesRead);
        const std::optional<DibLayout> whole = sanesource::PlanDib(c.frame, data.size());
        // This plan has only the promised line count to go by, while the one above also knows how
        // much was read. It can therefore be the larger of the two, and it sizes the output
        // buffer.
        const std::optional<DibLayout> planned = sanesource::LineByLineDib::Plan(c.frame);
        ASSERT_TRUE(whole && planned) << c.what;
        std::vector<uint8_t> expected(whole->size);
        ASSERT_TRUE(sanesource::WriteDib(*whole, c.frame, data, 300, expected)) << c.what;
        const size_t line = static_cast<size_t>(c.frame.bytesPerLine);
        // The sizes put read boundaries inside a line, exactly at its end and just past it. The
        // shortest line here is 2 bytes, so line - 1 stays at least 1 and the loop below always
        // advances.
        for (const size_t chunk : { size_t { 1 }, size_t { 4 }, line - 1, line, line + 1, data.size() }) {
            SCOPED_TRACE(testing::Message() << c.what << ", reads of " << chunk);
            std::vector<uint8_t> out(planned->size, 0xEE);
            sanesource::LineByLineDib lines(c.frame, *planned, out);
            for (size_t at = 0; at < data.size(); at += chunk)
                lines.Take(data.subspan(at, std::min(chunk, data.size() - at)));
            const std::optional<DibLayout> layout = lines.Finish(300);
            ASSERT_TRUE(layout);
            // Finish has to report the lines that came, not those promised: gray 8 promises 9
            // lines of 5 bytes, but 20 bytes make only 4. The rows must also end up where a 4-line
            // DIB has them, right after the colour table with the last line first, since the
            // comparison starts at the front of the buffer.
            EXPECT_EQ(layout->size, whole->size);
            EXPECT_EQ(layout->height, whole->height);
            EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + static_cast<ptrdiff_t>(whole->size)),
                expected);
        }
    }
}

// The output buffer is sized before any data arrives, so a frame with an unknown line count (-1)
// cannot be planned this way, nor can one with zero lines or an unsupported depth.
TEST(FrameDib, LineByLineNeedsKnownLinesAndAWholeOne)
{
    EXPECT_FALSE(sanesource::LineByLineDib::Plan({ FrameKind::Gray, 8, 4, 4, -1 }));
    EXPECT_FALSE(sanesource::LineByLineDib::Plan({ FrameKind::Gray, 8, 4, 4, 0 }));
    EXPECT_FALSE(sanesource::LineByLineDib::Plan({ FrameKind::Gray, 4, 4, 4, 2 }));
    const FrameParameters frame { FrameKind::Gray, 8, 4, 4, 2 };
    const std::optional<DibLayout> planned = sanesource::LineByLineDib::Plan(frame);
    ASSERT_TRUE(planned);
    std::vector<uint8_t> out(planned->size);
    sanesource::LineByLineDib lines(frame, *planned, out);
    // Three bytes of a 4-byte line: Take accepts them, but no line is ever completed, so Finish
    // has no picture to give.
    const uint8_t partLine[] = { 1, 2, 3 };
    lines.Take(partLine);
    EXPECT_FALSE(lines.Finish(100));
}

} // namespace
