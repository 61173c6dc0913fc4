// Enhanced metafiles played: records of the common set give the pixels of the calls they stand
// for; the header reads back; damaged metafiles are refused whole or fail playback harmlessly.
#include "EmfBuilder.h"
#include "EmfPlayObjects.h"
#include "MetafileDrawCases.h"

#include <pravane/gdi/Guards.h>
#include <testkit/FileBytes.h>
#include <win32/Gdi.h>
#include <win32/GdiEnhMetafiles.h>
#include <win32/WinError.h>

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

namespace {

using metafile_cases::Canvas;
using metafile_cases::kSide;
using namespace emf_builder;

// A 2×2 24-bit DIB: its header and its rows.
std::vector<uint8_t> DibHeader()
{
    // The fields come to 40 bytes, the size the first field states: 12 here, 4 for the planes and
    // bit count, 24 from the last loop.
    std::vector<uint8_t> h;
    for (int32_t v : { 40, 2, 2 })
        EmfBuilder::Put(h, static_cast<uint32_t>(v));
    // Planes and bits per pixel are 16-bit fields, so they go in as low and high bytes; Put would
    // write four bytes for each and shift everything after them.
    h.insert(h.end(), { 1, 0, 24, 0 });
    // The 16 is the size of the picture's bytes and must match kDibRows.
    for (int32_t v : { 0, 16, 0, 0, 0, 0 })
        EmfBuilder::Put(h, static_cast<uint32_t>(v));
    return h;
}
// Each row holds two 3-byte pixels in blue, green, red order and two bytes of padding to a
// multiple of four, 8 bytes in all. The height in the header is positive, so the bottom row comes
// first.
const uint8_t kDibRows[16] = { 0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0 };

std::vector<uint8_t> StretchDibRecord()
{
    // Sixteen zero bytes stand for the record's bounds. The offsets below count from the start of
    // the record, including the type and size that Raw puts in front: 8 + 16 + 14 fields of 4 = 80
    // for the header, and 80 + 40 = 120 for the rows.
    std::vector<uint8_t> p(16, 0);
    // dest, source origin and size, header offset and size, bits offset and size, usage, ROP, dest size
    for (int32_t v :
        { 30, 30, 0, 0, 2, 2, 80, 40, 120, 16, DIB_RGB_COLORS, static_cast<int32_t>(SRCCOPY), 20, 20 })
        EmfBuilder::Put(p, static_cast<uint32_t>(v));
    const std::vector<uint8_t> header = DibHeader();
    // Header first, then rows, with nothing between them, or the offsets 80 and 120 written above
    // would point at the wrong bytes.
    p.insert(p.end(), header.begin(), header.end());
    p.insert(p.end(), std::begin(kDibRows), std::end(kDibRows));
    return p;
}

// The same drawing is made twice, once from records and once by direct calls in the same order,
// and the two canvases must agree in every pixel. A step changed on one side has to be changed on
// the other.
TEST(EmfPlay, RecordsGiveThePixelsOfTheirCalls)
{
    // Four handles are slots 0 to 3: slot 0 is the metafile's own, and the pen, brush and font
    // take 1, 2 and 3.
    EmfBuilder b(4);
    // The save and restore pair keeps the clip to the one line drawn between them. At the end a
    // stock pen is selected before slot 1 is deleted, so that the pen is no longer in use when it
    // goes.
    b.Ints(EMR_CREATEPEN, { 1, PS_SOLID, 3, 0, static_cast<int32_t>(RGB(200, 0, 0)) })
        .Ints(EMR_SELECTOBJECT, { 1 })
        .Ints(EMR_CREATEBRUSHINDIRECT, { 2, BS_HATCHED, static_cast<int32_t>(RGB(0, 120, 0)), HS_CROSS })
        .Ints(EMR_SELECTOBJECT, { 2 })
        .Ints(EMR_RECTANGLE, { 2, 2, 30, 20 })
        .Ints(EMR_ELLIPSE, { 34, 2, 62, 28 })
        .Raw(EMR_POLYGON16, Points16({ 4, 60, 20, 34, 30, 60 }))
        .Ints(EMR_SAVEDC, {})
        .Ints(EMR_INTERSECTCLIPRECT, { 0, 30, 64, 64 })
        .Ints(EMR_MOVETOEX, { 0, 63 })
        .Ints(EMR_LINETO, { 63, 20 })
        .Ints(EMR_RESTOREDC, { -1 })
        .Ints(EMR_SELECTOBJECT, { static_cast<int32_t>(ENHMETA_STOCK_OBJECT | NULL_BRUSH) })
        .Ints(EMR_ARC, { 34, 30, 62, 62, 62, 46, 34, 30 })
        .Ints(EMR_SETTEXTCOLOR, { static_cast<int32_t>(RGB(0, 0, 160)) })
        .Ints(EMR_SETBKMODE, { TRANSPARENT })
        .Raw(EMR_EXTCREATEFONTINDIRECTW, FontRecord())
        .Ints(EMR_SELECTOBJECT, { 3 })
        .Raw(EMR_EXTTEXTOUTW, TextRecord(36, 40))
        .Raw(EMR_STRETCHDIBITS, StretchDibRecord())
        .Ints(EMR_SELECTOBJECT, { static_cast<int32_t>(ENHMETA_STOCK_OBJECT | BLACK_PEN) })
        .Ints(EMR_DELETEOBJECT, { 1 });
    // Finish appends the end record to the builder's own body, so it is called once, after the
    // last record.
    const std::vector<uint8_t> bytes = b.Finish();
    HENHMETAFILE hemf = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
    ASSERT_TRUE(hemf);

    Canvas direct;
    {
        // The inner block ends the guards' lives before the pixels are compared.
        HDC dc = direct.dc();
        gdi::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 3, RGB(200, 0, 0)));
        gdi::GdiObject<HBRUSH> brush(CreateHatchBrush(HS_CROSS, RGB(0, 120, 0)));
        gdi::ScopedSelect selectPen(dc, pen.Get());
        gdi::ScopedSelect selectBrush(dc, brush.Get());
        Rectangle(dc, 2, 2, 30, 20);
        Ellipse(dc, 34, 2, 62, 28);
        const POINT triangle[] = { { 4, 60 }, { 20, 34 }, { 30, 60 } };
        Polygon(dc, triangle, 3);
        SaveDC(dc);
        IntersectClipRect(dc, 0, 30, 64, 64);
        MoveToEx(dc, 0, 63, nullptr);
        LineTo(dc, 63, 20);
        RestoreDC(dc, -1);
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        Arc(dc, 34, 30, 62, 62, 62, 46, 34, 30);
        SetTextColor(dc, RGB(0, 0, 160));
        SetBkMode(dc, TRANSPARENT);
        // Height, weight and face repeat FontRecord's defaults, -14, 700 and Arial; a change there
        // needs the same change here.
        gdi::GdiObject<HFONT> font(
            CreateFontA(-14, 0, 0, 0, 700, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "Arial"));
        gdi::ScopedSelect selectFont(dc, font.Get());
        // The record holds UTF-16 and this call takes bytes, but "Hi" is ASCII and names the same
        // glyphs either way.
        ExtTextOutA(dc, 36, 40, 0, nullptr, "Hi", 2, nullptr);
        std::vector<uint8_t> info = DibHeader();
        // The call takes the destination size (20, 20) before the source box, while the record
        // keeps it as its last two fields.
        StretchDIBits(dc, 30, 30, 20, 20, 0, 0, 2, 2, kDibRows,
            reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, SRCCOPY);
    }
    Canvas played;
    EXPECT_TRUE(PlayEnhMetaFile(played.dc(), hemf, nullptr));
    EXPECT_EQ(played.Pixels(), direct.Pixels());

    ENHMETAHEADER header {};
    // With no buffer the call answers the size needed; the next one fills the structure.
    EXPECT_EQ(GetEnhMetaFileHeader(hemf, 0, nullptr), sizeof(ENHMETAHEADER));
    EXPECT_EQ(GetEnhMetaFileHeader(hemf, sizeof header, &header), sizeof(ENHMETAHEADER));
    EXPECT_EQ(header.nHandles, 4);
    // The frame is in units of 0.01 mm. The builder's device is 1024 pixels over 271 mm, so 64
    // pixels are about 16.937 mm, which is cut to 1693.
    EXPECT_EQ(header.rclFrame.right, 1693);
    EXPECT_EQ(header.nBytes, bytes.size());
    // Round brackets make a vector of that many bytes; the next call then fills it.
    std::vector<uint8_t> back(GetEnhMetaFileBits(hemf, 0, nullptr));
    EXPECT_EQ(GetEnhMetaFileBits(hemf, static_cast<UINT>(back.size()), back.data()), bytes.size());
    EXPECT_EQ(back, bytes);
    EXPECT_EQ(GetObjectType(hemf), static_cast<DWORD>(OBJ_ENHMETAFILE));
    EXPECT_TRUE(DeleteEnhMetaFile(hemf));
}

// Paths: the line and curve records between BEGINPATH and ENDPATH draw nothing and make the
// figures that FILLPATH fills (without the pen), STROKEPATH strokes (closed figures back to their
// start), STROKEANDFILLPATH does both and SELECTCLIPPATH clips to; a path is used once.
TEST(EmfPlay, PathsAreFilledStrokedAndClippedTo)
{
    // Each case pairs the record that uses the path with direct calls that should leave the same
    // pixels. The lambdas capture nothing, which lets them convert to plain function pointers.
    const struct {
        const char* name;
        uint32_t use; // the record that uses the path
        void (*direct)(HDC, const POINT*, const POINT*); // triangle, then square
    } cases[] = {
        { "fill", EMR_FILLPATH,
            [](HDC dc, const POINT* triangle, const POINT* square) {
                // Filling a path draws no outline, while PolyPolygon would add one with the
                // current pen.
                gdi::ScopedSelect noPen(dc, GetStockObject(NULL_PEN));
                const POINT both[]
                    = { triangle[0], triangle[1], triangle[2], square[0], square[1], square[2], square[3] };
                const INT counts[] = { 3, 4 };
                PolyPolygon(dc, both, counts, 2);
            } },
        { "stroke", EMR_STROKEPATH,
            [](HDC dc, const POINT* triangle, const POINT* square) {
                // The triangle ends in CLOSEFIGURE, so its stroke returns to the first point. The
                // square is left open, so the Polyline of its four points has no edge from (30,
                // 60) back to (30, 30).
                const POINT closed[] = { triangle[0], triangle[1], triangle[2], triangle[0] };
                Polyline(dc, closed, 4);
                Polyline(dc, square, 4);
            } },
        { "stroke and fill", EMR_STROKEANDFILLPATH,
            [](HDC dc, const POINT* triangle, const POINT* square) {
                {
                    // The null pen is held for this block alone, because the outlines after it
                    // need the canvas's own pen. They come second so that they lie over the fill.
                    gdi::ScopedSelect noPen(dc, GetStockObject(NULL_PEN));
                    const POINT both[] = { triangle[0], triangle[1], triangle[2], square[0], square[1],
                        square[2], square[3] };
                    const INT counts[] = { 3, 4 };
                    PolyPolygon(dc, both, counts, 2);
                }
                const POINT closed[] = { triangle[0], triangle[1], triangle[2], triangle[0] };
                Polyline(dc, closed, 4);
                Polyline(dc, square, 4);
            } },
        { "clip", EMR_SELECTCLIPPATH,
            [](HDC dc, const POINT* triangle, const POINT* square) {
                const POINT both[]
                    = { triangle[0], triangle[1], triangle[2], square[0], square[1], square[2], square[3] };
                const INT counts[] = { 3, 4 };
                // The fill mode makes no difference here: the triangle stays within x + y <= 50
                // and the square starts at x + y = 60, so they do not overlap.
                gdi::GdiObject<HRGN> clip(CreatePolyPolygonRgn(both, counts, 2, ALTERNATE));
                // SelectClipRgn works on a copy of the region, so the guard may delete its own
                // afterwards.
                SelectClipRgn(dc, clip.Get());
                PatBlt(dc, 0, 0, kSide, kSide, BLACKNESS);
            } },
    };
    const POINT triangle[] = { { 4, 4 }, { 40, 10 }, { 10, 40 } };
    const POINT square[] = { { 30, 30 }, { 60, 30 }, { 60, 60 }, { 30, 60 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmfBuilder b(2);
        // No pen is created, so strokes use the one the canvas starts with, as the direct calls
        // do. POLYLINE16 does not start from the current position, so the square becomes a figure
        // of its own.
        b.Ints(EMR_CREATEBRUSHINDIRECT, { 1, BS_SOLID, static_cast<int32_t>(RGB(0, 90, 200)), 0 })
            .Ints(EMR_SELECTOBJECT, { 1 })
            .Ints(EMR_BEGINPATH, {})
            .Ints(EMR_MOVETOEX, { 4, 4 })
            .Ints(EMR_LINETO, { 40, 10 })
            .Ints(EMR_LINETO, { 10, 40 })
            .Ints(EMR_CLOSEFIGURE, {})
            .Raw(EMR_POLYLINE16, Points16({ 30, 30, 60, 30, 60, 60, 30, 60 }))
            .Ints(EMR_ENDPATH, {});
        // A clip shows nothing by itself, so a BITBLT over the whole canvas follows and paints
        // black where the clip lets it. BLACKNESS needs no source, hence the zero picture offsets
        // and sizes; 0x3F800000 is the bit pattern of 1.0f in the source's identity transform.
        if (c.use == EMR_SELECTCLIPPATH)
            b.Ints(c.use, { RGN_COPY })
                .Ints(EMR_BITBLT,
                    { 0, 0, 0, 0, 0, 0, kSide, kSide, static_cast<int32_t>(BLACKNESS), 0, 0, 0x3F800000, 0, 0,
                        0x3F800000, 0, 0, 0, 0, 0, 0, 0, 0 });
        else
            b.Ints(c.use, { 0, 0, 0, 0 });
        // After a clip the second use is a fill, since a path still there would show as blue over
        // the black. Playback must still succeed with the path gone.
        b.Ints(c.use == EMR_SELECTCLIPPATH ? EMR_FILLPATH : c.use, { 0, 0, 0, 0 }); // no path left: nothing
        const std::vector<uint8_t> bytes = b.Finish();
        HENHMETAFILE hemf = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
        ASSERT_TRUE(hemf);
        Canvas played;
        EXPECT_TRUE(PlayEnhMetaFile(played.dc(), hemf, nullptr));
        Canvas direct;
        gdi::GdiObject<HBRUSH> brush(CreateSolidBrush(RGB(0, 90, 200)));
        gdi::ScopedSelect select(direct.dc(), brush.Get());
        c.direct(direct.dc(), triangle, square);
        EXPECT_EQ(played.Pixels(), direct.Pixels());
        DeleteEnhMetaFile(hemf);
    }
}

// Played into a rectangle, the frame is mapped onto it.
// PLGBLT: the 2×2 picture's source rectangle carried onto the parallelogram of three points (its
// upper-left, upper-right and lower-left corners), through its mask when it has one.
std::vector<uint8_t> PlgBltRecord(std::array<int32_t, 6> points, std::optional<uint8_t> topMaskRow)
{
    std::vector<uint8_t> p(16, 0); // bounds
    for (int32_t v : points)
        EmfBuilder::Put(p, static_cast<uint32_t>(v));
    for (int32_t v : { 0, 0, 2, 2 }) // source box
        EmfBuilder::Put(p, static_cast<uint32_t>(v));
    // The transform's fields are floats, so their bits are copied; a plain cast to an integer
    // would store 1 instead of 1.0f.
    for (float v : { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f }) // the source DC's transform
        EmfBuilder::Put(p, std::bit_cast<uint32_t>(v));
    // Offsets count from the record's start: 8 for type and size, 80 for the bounds, points,
    // source box and transform, and 13 fields of 4 give 140. Then header at 140, rows at 180, mask
    // header at 196 and mask bits at 244. Without a mask its offsets and sizes are all zero.
    const bool masked = topMaskRow.has_value();
    // background, usage, header and bits; mask origin, usage, header and bits
    for (int32_t v : { 0, DIB_RGB_COLORS, 140, 40, 180, 16, 0, 0, DIB_RGB_COLORS, masked ? 196 : 0,
             masked ? 48 : 0, masked ? 244 : 0, masked ? 8 : 0 })
        EmfBuilder::Put(p, static_cast<uint32_t>(v));
    const std::vector<uint8_t> header = DibHeader();
    p.insert(p.end(), header.begin(), header.end());
    p.insert(p.end(), std::begin(kDibRows), std::end(kDibRows));
    if (masked) {
        for (int32_t v : { 40, 2, 2 })
            EmfBuilder::Put(p, static_cast<uint32_t>(v));
        // One plane of one bit per pixel. Such a picture needs its two colours after the 40-byte
        // header, which makes the 48 bytes stated above.
        p.insert(p.end(), { 1, 0, 1, 0 });
        for (int32_t v : { 0, 8, 0, 0, 2, 0, 0, 0xFFFFFF }) // size, resolution, colours: black, white
            EmfBuilder::Put(p, static_cast<uint32_t>(v));
        // The leftmost pixel is the highest bit and each row is padded to four bytes. 0xC0 sets
        // both pixels of the bottom row; a top row of 0x40 sets the right one only.
        p.insert(p.end(), { 0xC0, 0, 0, 0, *topMaskRow, 0, 0, 0 }); // bottom row first
    }
    return p;
}

TEST(EmfPlay, ParallelogramBlitsCarryTheSourceThroughThreePoints)
{
    // The picture: blue, black on top; red, green below. White where nothing is drawn.
    const COLORREF blue = RGB(0, 0, 255), black = 0, red = RGB(255, 0, 0), green = RGB(0, 255, 0);
    const COLORREF white = RGB(255, 255, 255);
    // The points say where the source's corners land. In "turned a quarter" the upper-left goes to
    // (30, 10), the upper-right to (30, 30) and the lower-left to (10, 10), so blue moves to the
    // top right and black to the bottom right.
    const struct {
        const char* name;
        std::array<int32_t, 6> points;
        std::optional<uint8_t> topMaskRow;
        COLORREF quarters[4]; // at (15, 15), (25, 15), (15, 25), (25, 25)
    } cases[] = {
        { "stretched", { 10, 10, 30, 10, 10, 30 }, std::nullopt, { blue, black, red, green } },
        { "mirrored", { 30, 10, 10, 10, 30, 30 }, std::nullopt, { black, blue, green, red } },
        { "turned a quarter", { 30, 10, 30, 30, 10, 10 }, std::nullopt, { red, blue, green, black } },
        { "masked", { 10, 10, 30, 10, 10, 30 }, uint8_t(0x40), { white, black, red, green } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One handle is enough, as slot 0 is reserved and the record creates no object.
        const std::vector<uint8_t> bytes
            = EmfBuilder(1).Raw(gdi::emf::kPlgBltRecord, PlgBltRecord(c.points, c.topMaskRow)).Finish();
        HENHMETAFILE hemf = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
        ASSERT_TRUE(hemf);
        Canvas played;
        EXPECT_TRUE(PlayEnhMetaFile(played.dc(), hemf, nullptr));
        // The 2×2 source covers 20×20 pixels, so each source pixel becomes a 10×10 quarter; these
        // points lie at the quarters' middles, away from the edges.
        const POINT at[4] = { { 15, 15 }, { 25, 15 }, { 15, 25 }, { 25, 25 } };
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(GetPixel(played.dc(), at[i].x, at[i].y), c.quarters[i]) << i;
        // The parallelogram covers 10 to 29 both ways: (9, 9) and (30, 30) are just outside, and
        // (29, 29) is the last pixel inside.
        EXPECT_EQ(GetPixel(played.dc(), 9, 9), white);
        EXPECT_EQ(GetPixel(played.dc(), 30, 30), white);
        EXPECT_EQ(GetPixel(played.dc(), 29, 29), c.quarters[3]);
        DeleteEnhMetaFile(hemf);
    }
}

TEST(EmfPlay, TheFrameIsMappedOntoTheRectangleGiven)
{
    EmfBuilder b(1);
    b.Ints(EMR_SELECTOBJECT, { static_cast<int32_t>(ENHMETA_STOCK_OBJECT | BLACK_BRUSH) })
        .Ints(EMR_RECTANGLE, { 0, 0, 32, 32 });
    const std::vector<uint8_t> bytes = b.Finish();
    HENHMETAFILE hemf = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
    ASSERT_TRUE(hemf);
    Canvas canvas;
    const RECT half { 0, 0, 32, 32 }; // the 64-pixel frame at half size
    EXPECT_TRUE(PlayEnhMetaFile(canvas.dc(), hemf, &half));
    const std::vector<uint32_t> pixels = canvas.Pixels();
    // At half size the 32-pixel square covers 16 pixels. (8, 8) is black either way, but (20, 20)
    // would be black too if the frame were not scaled.
    EXPECT_EQ(pixels[8 * kSide + 8], 0u);
    EXPECT_EQ(pixels[20 * kSide + 20], 0xFFFFFFu);
    // Mapping the frame must not leave a changed mapping mode on the caller's DC.
    EXPECT_EQ(GetMapMode(canvas.dc()), MM_TEXT);
    DeleteEnhMetaFile(hemf);
}

TEST(EmfPlay, DamagedMetafilesAreRefusedOrFailPlayback)
{
    // The header takes bytes 0 to 107 and the rectangle record starts at 108, 24 bytes long, with
    // its size field at 108 + 4. The offsets patched below rest on this layout.
    const std::vector<uint8_t> sound = EmfBuilder(2).Ints(EMR_RECTANGLE, { 0, 0, 4, 4 }).Finish();
    // Each call patches a fresh copy, so a case carries one fault and the sound bytes stay as they
    // are.
    auto damaged = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> bytes = sound;
        testkit::PatchLE(bytes, at, value);
        return bytes;
    };
    // These faults are found when the bytes are loaded. The sizes 4 and 0x7FFFFFF0 are multiples
    // of 4, so each breaks just the rule its case names; the cut leaves 12 of the rectangle's 24
    // bytes.
    const struct {
        const char* fault;
        std::vector<uint8_t> bytes;
    } refused[] = {
        { "signature", damaged(40, 0x12345678) },
        { "header longer than the bytes", damaged(4, 4096) },
        { "record shorter than its header", damaged(108 + 4, 4) },
        { "record size not a multiple of 4", damaged(108 + 4, 26) },
        { "record past the end", damaged(108 + 4, 0x7FFFFFF0) },
        { "cut inside a record", std::vector<uint8_t>(sound.begin(), sound.begin() + 108 + 12) },
        // The header's handle count is wrong: the object would be lost.
        { "object index past the table",
            EmfBuilder(2).Ints(EMR_CREATEBRUSHINDIRECT, { 9, BS_SOLID, 0, 0 }).Finish() },
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.fault);
        EXPECT_EQ(SetEnhMetaFileBits(static_cast<UINT>(c.bytes.size()), c.bytes.data()), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    }

    std::vector<uint8_t> farDib = StretchDibRecord();
    // The bits' offset is the ninth field, 32 bytes past the bounds, and this is its second byte:
    // 0x0078 becomes 0xF078, far beyond the record's 136 bytes.
    farDib[16 + 33] = 0xF0; // the bits' offset past the record
    std::vector<uint8_t> farText = TextRecord(0, 0);
    // The string's offset is the seventh field, and its low byte goes from 76 to 240 in a record
    // of 80 bytes.
    farText[16 + 24] = 0xF0; // the string's offset past the record
    // These records have sound sizes, so the metafile loads and the fault comes out when the
    // record is played. The first claims 65535 points and holds none; the last has two of a
    // rectangle's four fields.
    const struct {
        const char* fault;
        std::vector<uint8_t> bytes;
    } failing[] = {
        { "points past the record",
            EmfBuilder(2)
                .Raw(EMR_POLYLINE16, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0 })
                .Finish() },
        { "object index 0", EmfBuilder(2).Ints(EMR_CREATEBRUSHINDIRECT, { 0, BS_SOLID, 0, 0 }).Finish() },
        { "picture outside the record", EmfBuilder(2).Raw(EMR_STRETCHDIBITS, farDib).Finish() },
        { "text outside the record", EmfBuilder(2).Raw(EMR_EXTTEXTOUTW, farText).Finish() },
        { "rectangle cut short", EmfBuilder(2).Ints(EMR_RECTANGLE, { 1, 2 }).Finish() },
    };
    for (const auto& c : failing) {
        SCOPED_TRACE(c.fault);
        HENHMETAFILE hemf = SetEnhMetaFileBits(static_cast<UINT>(c.bytes.size()), c.bytes.data());
        // Loading has to succeed here, or the case would belong in the table above.
        ASSERT_TRUE(hemf);
        Canvas canvas;
        EXPECT_FALSE(PlayEnhMetaFile(canvas.dc(), hemf, nullptr));
        DeleteEnhMetaFile(hemf);
    }
}

} // namespace
