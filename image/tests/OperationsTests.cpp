// jvimage32's DIB operations: the edge cases as one table, the caller's DIB unchanged and
// unlocked after every operation (also when it fails), in-place results that grow the caller's
// block, palettes shared by MatchUp, drawing, outlines, and each kit allocation failing in turn.
#include <jvimage32/ImageOps.h>

#include "DibTestBytes.h"

#include <imagingkit/ImageFiles.h>
#include <imagingkit/ImageRoles.h>
#include <pravane/gdi/Guards.h>
#include <pravane/kernel/Faults.h>
#include <pravane/kernel/Guards.h>
#include <testkit/FaultLoop.h>
#include <testkit/ScreenDepth.h>
#include <testkit/TempFolderTest.h>
#include <win32/GdiBitmaps.h>
#include <win32/GdiDraw.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <vector>

namespace {

using namespace imagingkit;

// A packed DIB of width x height at `bits` in an unlocked movable block: a pattern of many
// values, with a palette of distinct colours at 8 bits or fewer.
kernel::GlobalMemory OpDib(LONG width, LONG height, int bits)
{
    // The same arguments give the same bytes each time, which lets a test build a second DIB as
    // the expected value after an operation has changed the first.
    ImageDescriptor image;
    EXPECT_EQ(AllocatePackedDibImage(&image, width, height, bits), kOk);
    const size_t stride = RowBytes(width, bits);
    for (size_t i = 0; i < stride * static_cast<size_t>(height); ++i)
        image.pixels[i] = static_cast<BYTE>(i * 7 + i / stride * 13);
    // The depth check in the loop condition keeps 24-bit images, which have no palette, out of the
    // loop. The green value 255 - i differs for each index, so two different indices never show
    // the same colour and comparing colours also compares indices.
    for (int i = 0; bits <= 8 && i < (1 << bits); ++i)
        image.palette[i]
            = RGBQUAD { static_cast<BYTE>(i * 5), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 3), 0 };
    return kernel::GlobalMemory(DetachPackedDib(&image));
}

// The header is returned by value, so it stays valid after the guard has unlocked the block.
BITMAPINFOHEADER DibHeader(HGLOBAL dib)
{
    const kernel::GlobalLockGuard lock(dib);
    return *lock.As<BITMAPINFOHEADER>();
}

// Every pixel's colour (0x00RRGGBB, top row first) through the kit's copy.
std::vector<uint32_t> DibColors(HGLOBAL dib)
{
    // Going through a 24-bit copy makes DIBs of different depths comparable: an indexed picture
    // and its true-colour version give the same list if they look the same. The DIB itself is only
    // read.
    const kernel::GlobalLockGuard lock(dib);
    ImageDescriptor image;
    EXPECT_EQ(CopyDibImage(lock.Get(), &image), kOk);
    std::vector<uint32_t> colors;
    const BITMAPINFOHEADER& header = *image.header;
    ImageDescriptor deep;
    EXPECT_EQ(AllocateImage(&deep, header.biWidth, header.biHeight, 24), kOk);
    EXPECT_EQ(ConvertToTrueColor(&image, &deep), kOk);
    const size_t stride = RowBytes(header.biWidth, 24);
    // Stored rows run from the bottom up, so counting down from the last one puts the top row
    // first. Pixel (x, y) of the picture is then entry y * width + x.
    for (LONG y = header.biHeight - 1; y >= 0; --y) {
        const BYTE* row = deep.pixels + stride * static_cast<size_t>(y);
        // A 24-bit pixel is stored as blue, green, red, so byte 2 goes to the top of the value and
        // byte 0 to the bottom.
        for (LONG x = 0; x < header.biWidth; ++x)
            colors.push_back(
                uint32_t { row[x * 3 + 2] } << 16 | uint32_t { row[x * 3 + 1] } << 8 | row[x * 3]);
    }
    // The descriptors have no guard here and are released by hand; an early return added above
    // would have to free them too.
    FreeImage(&deep);
    FreeImage(&image);
    return colors;
}

// The temporary folder is needed by the outline test, which has to hand over a file name.
class Operations : public testkit::TempFolderTest { };

// Nine weights of a 3 x 3 matrix, row by row, followed by the divisor. A weight of 1 in the middle
// and a divisor of 1 give each pixel its own value back.
const int kIdentity[10] = { 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
const int kZeroDivisor[10] = { 0, 0, 0, 0, 1, 0, 0, 0, 0, 0 };

// Each row runs one operation and names the code it must give and, for kOk, the size and depth of
// the new DIB. The two source DIBs are shared by all rows, so the table relies on the operations
// leaving them unchanged.
TEST_F(Operations, TheEdgeCasesGiveTheirSizesAndCodes)
{
    const kernel::GlobalMemory eight = OpDib(30, 40, 8);
    const kernel::GlobalMemory deep = OpDib(30, 10, 24);
    // Right and bottom are exclusive, so this area is 20 - 10 = 10 wide and 30 - 10 = 20 high. The
    // other one ends at 31 in a picture 30 wide, one column too far.
    const RECT area { 10, 10, 20, 30 };
    const RECT outside { 10, 10, 31, 30 };
    struct Case {
        const char* name;
        std::function<HGLOBAL(int*)> run;
        int code;
        LONG width = 0; // of the new DIB when the code is 0
        LONG height = 0;
        int bits = 0;
    };
    // A crop takes its target sizes only if both are positive: 3 and -1 give the area's own 10 x
    // 20, while 4 and 6 give 4 x 6. A quarter turn swaps 30 x 10 to 10 x 30; at 45 degrees the
    // bounding box is (30 + 10) * 0.7071 = 28.28 in both directions, cut to 28. A null DIB gives
    // kCannotLock from StretchDIB but kNotSupported from MatchPalette.
    const Case kCases[] = {
        { "stretch to its own size", [&](int* e) { return StretchDIB(eight.Get(), 30, 40, e); },
            kOutOfRange },
        { "stretch to 0 wide", [&](int* e) { return StretchDIB(eight.Get(), 0, 40, e); }, kOutOfRange },
        { "stretch", [&](int* e) { return StretchDIB(deep.Get(), 61, 5, e); }, kOk, 61, 5, 24 },
        { "stretch a null DIB", [&](int* e) { return StretchDIB(nullptr, 5, 5, e); }, kCannotLock },
        { "crop with sizes 0", [&](int* e) { return CropDIB(eight.Get(), &area, 0, 0, e); }, kOk, 10, 20, 8 },
        { "crop and resize", [&](int* e) { return CropDIB(eight.Get(), &area, 3, -1, e); }, kOk, 10, 20, 8 },
        { "crop with sizes", [&](int* e) { return CropDIB(eight.Get(), &area, 4, 6, e); }, kOk, 4, 6, 8 },
        { "crop outside", [&](int* e) { return CropDIB(eight.Get(), &outside, 0, 0, e); }, kOutOfRange },
        { "crop without an area", [&](int* e) { return CropDIB(eight.Get(), nullptr, 0, 0, e); },
            kOutOfRange },
        { "rotate a quarter", [&](int* e) { return MakeaRotateImage(deep.Get(), std::numbers::pi / 2, e); },
            kOk, 10, 30, 24 },
        { "rotate an eighth", [&](int* e) { return MakeaRotateImage(deep.Get(), std::numbers::pi / 4, e); },
            kOk, 28, 28, 24 },
        { "rotate by NaN", [&](int* e) { return MakeaRotateImage(deep.Get(), std::nan(""), e); },
            kOutOfRange },
        { "convert true colour", [&](int* e) { return ConvertDIB(deep.Get(), e); }, kOk, 30, 10, 8 },
        { "convert indexed", [&](int* e) { return ConvertDIB(eight.Get(), e); }, kOk, 30, 40, 24 },
        { "8 bits of 20 colours", [&](int* e) { return Makea8BitImage(deep.Get(), 20, e); }, kOk, 30, 10, 8 },
        { "reduce to 5 colours", [&](int* e) { return ReduceColor8BitImage(deep.Get(), 5, e); }, kOk, 30, 10,
            8 },
        { "dither up", [&](int* e) { return DitherUp(deep.Get(), 2, e); }, kOk, 30, 10, 8 },
        { "match a null DIB", [&](int* e) { return MatchPalette(nullptr, nullptr, 0, e); }, kNotSupported },
        { "no bitmap", [&](int* e) { return DIBfromBITMAP(nullptr, nullptr, e); }, kNotSupported },
        { "outline no file", [&](int* e) { return Outline1Bpp("C:\\missing.tif", e); }, kCannotOpenFile },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        int error = 1;
        const kernel::GlobalMemory made(c.run(&error));
        EXPECT_EQ(error, c.code);
        // A handle has to come back exactly when the code is kOk, so a caller may test either of
        // them.
        ASSERT_EQ(made.Get() != nullptr, c.code == kOk);
        EXPECT_EQ(c.run(nullptr) != nullptr, c.code == kOk) << "a null error pointer is allowed";
        if (!made)
            continue;
        GlobalFree(c.run(nullptr));
        // Reading the header takes and releases its own lock, so the lock count checked below is
        // still the one the operation left.
        const BITMAPINFOHEADER header = DibHeader(made.Get());
        EXPECT_EQ(header.biWidth, c.width);
        EXPECT_EQ(header.biHeight, c.height);
        EXPECT_EQ(header.biBitCount, c.bits);
        EXPECT_EQ(GlobalFlags(made.Get()) & GMEM_LOCKCOUNT, 0u);
    }
}

TEST_F(Operations, ConversionsKeepWhatTheyPromise)
{
    // A quarter turn counter-clockwise: the right column becomes the top row.
    const kernel::GlobalMemory deep = OpDib(30, 10, 24);
    const std::vector<uint32_t> colors = DibColors(deep.Get());
    // Row y of the turned picture is column 29 - y of the source, read downwards. Its first pixel
    // is source entry 29, the top right corner, and its last one, x = 9 and y = 29, is entry 9 *
    // 30 + 0 = 270, the bottom left corner.
    const kernel::GlobalMemory turned(MakeaRotateImage(deep.Get(), std::numbers::pi / 2, nullptr));
    const std::vector<uint32_t> turnedColors = DibColors(turned.Get());
    for (LONG y = 0; y < 30; ++y) {
        for (LONG x = 0; x < 10; ++x)
            ASSERT_EQ(
                turnedColors[static_cast<size_t>(y * 10 + x)], colors[static_cast<size_t>(x * 30 + 29 - y)]);
    }
    // True colour to 8 bits and back: 256 colours at most, and the 24-bit picture of them.
    const kernel::GlobalMemory eight(ConvertDIB(deep.Get(), nullptr));
    // Colours may be lost only in the step down to 8 bits. The way back is therefore compared with
    // the 8-bit picture and not with the original.
    const std::vector<uint32_t> eightColors = DibColors(eight.Get());
    EXPECT_LE(std::set<uint32_t>(eightColors.begin(), eightColors.end()).size(), 256u);
    const kernel::GlobalMemory back(ConvertDIB(eight.Get(), nullptr));
    EXPECT_EQ(DibHeader(back.Get()).biBitCount, 24);
    EXPECT_EQ(DibColors(back.Get()), eightColors);
    // A crop with sizes 0 is the area's pixels.
    const RECT area { 3, 2, 9, 7 };
    // The area is 9 - 3 = 6 wide and 7 - 2 = 5 high. Its first pixel is source entry 2 * 30 + 3 =
    // 63, counted from the top row.
    const kernel::GlobalMemory cropped(CropDIB(deep.Get(), &area, 0, 0, nullptr));
    const std::vector<uint32_t> croppedColors = DibColors(cropped.Get());
    for (LONG y = 0; y < 5; ++y) {
        for (LONG x = 0; x < 6; ++x)
            ASSERT_EQ(croppedColors[static_cast<size_t>(y * 6 + x)],
                colors[static_cast<size_t>((y + 2) * 30 + x + 3)]);
    }
    // Matching to the caller's palette uses its colours only.
    RGBQUAD grays[256];
    // Clearing the low four bits leaves 16 different grays, 0, 16, 32 up to 240, each repeated 16
    // times; entry 0x37 holds 0x30.
    for (int i = 0; i < 256; ++i)
        grays[i] = RGBQUAD { static_cast<BYTE>(i & ~15), static_cast<BYTE>(i & ~15),
            static_cast<BYTE>(i & ~15), 0 };
    const kernel::GlobalMemory matched(MatchPalette(deep.Get(), grays, 0, nullptr));
    // A value divisible by 0x010101 has three equal channels, and with the low four bits clear it
    // is one of the 16 grays. 0x303030 passes, while 0x313131 would be a gray that is not in the
    // palette.
    for (const uint32_t color : DibColors(matched.Get()))
        EXPECT_TRUE(color % 0x010101 == 0 && (color & 15) == 0) << std::hex << color;
}

TEST_F(Operations, HistogramsAndReducedPalettes)
{
    const kernel::GlobalMemory eight = OpDib(16, 4, 8);
    const kernel::GlobalMemory deep = OpDib(16, 4, 24);
    DWORD table[256];
    int error = 1;
    // The return value is the number of table entries, not of pixels. The 16 x 4 picture has 64
    // pixels, which is what the counts must add up to.
    EXPECT_EQ(CalcHisto(eight.Get(), table, nullptr, &error), 256);
    EXPECT_EQ(error, kOk);
    DWORD total = 0;
    for (const DWORD count : table)
        total += count;
    EXPECT_EQ(total, 64u);
    // Two pixels of the top row, which is stored row 3 and starts at byte 3 * 16 = 48. Its first
    // byte is 48 * 7 + 3 * 13 = 375, which the cast cuts to 119; the next is 7 more.
    const RECT area { 0, 0, 2, 1 };
    EXPECT_EQ(CalcHisto(eight.Get(), table, &area, &error), 256);
    // The top row is the last stored: bytes 48 and 49 of the pattern, 119 and 126.
    EXPECT_EQ(table[119] + table[126], 2u);
    // A true-colour DIB has no indices to count, so the answer is 0 entries with a code, as it is
    // for a missing DIB.
    EXPECT_EQ(CalcHisto(deep.Get(), table, nullptr, &error), 0);
    EXPECT_EQ(error, kNotSupported);
    EXPECT_EQ(CalcHisto(nullptr, table, nullptr, &error), 0);
    EXPECT_EQ(error, kCannotLock);
    EXPECT_EQ(CalcHisto(eight.Get(), nullptr, nullptr, nullptr), 0);

    // Counts are clamped to 1..256; the table receives that many entries and no more.
    for (const auto& [count, want] :
        { std::pair { 0, 1 }, std::pair { -1, 1 }, std::pair { 257, 256 }, std::pair { 4, 4 } }) {
        SCOPED_TRACE(count);
        // The reserved byte 4 marks entries that were not written. A written entry gets 0 there,
        // and the first one past the count must still show 4. With 258 entries, index 256 is still
        // inside the vector when 257 is clamped to 256.
        std::vector<RGBQUAD> palette(258, RGBQUAD { 1, 2, 3, 4 });
        EXPECT_EQ(CreateReducedDIBColorsPalette(deep.Get(), palette.data(), count), want);
        EXPECT_EQ(palette[static_cast<size_t>(want)].rgbReserved, 4) << "written past the count";
        EXPECT_EQ(palette[0].rgbReserved, 0);
    }
    EXPECT_EQ(CreateReducedDIBColorsPalette(
                  nullptr, table == nullptr ? nullptr : reinterpret_cast<RGBQUAD*>(table), 4),
        0);
}

// These functions return only a code and put the result into the block behind the caller's handle.
// The handle must stay valid while the block behind it changes size, and a failure has to leave
// the old contents.
TEST_F(Operations, InPlaceResultsGrowTheCallersBlockOrLeaveItAsItWas)
{
    // 16 colours in 8 bits over a 1-bit DIB: the block grows, the colours stay.
    const kernel::GlobalMemory one = OpDib(21, 6, 1);
    // The colours are taken first because the call overwrites the source. Two colours fit into 16
    // without loss, so the lists must be equal although each row of 21 pixels grows from 4 to 24
    // bytes.
    const std::vector<uint32_t> colors = DibColors(one.Get());
    EXPECT_EQ(Makea16ColorImage(one.Get()), kOk);
    EXPECT_EQ(DibHeader(one.Get()).biBitCount, 8);
    EXPECT_EQ(DibColors(one.Get()), colors);
    EXPECT_EQ(GlobalFlags(one.Get()) & GMEM_LOCKCOUNT, 0u);

    // A block its caller holds locked cannot grow: -14 and the DIB as it was.
    const kernel::GlobalMemory four = OpDib(21, 6, 4);
    const std::vector<std::byte> before = DibBytes(four.Get());
    {
        // GlobalReAlloc cannot move a block that is locked. The guard ends before the bytes are
        // compared, so that check sees the block as the caller gets it back.
        const kernel::GlobalLockGuard held(four.Get());
        EXPECT_EQ(Makea16ColorImage(four.Get()), kNoMemory);
    }
    EXPECT_EQ(DibBytes(four.Get()), before);

    // Convolution: the identity keeps the pixels, a zero divisor fails and changes nothing.
    const kernel::GlobalMemory deep = OpDib(9, 7, 24);
    const std::vector<std::byte> deepBefore = DibBytes(deep.Get());
    EXPECT_EQ(MatrixConv(deep.Get(), kZeroDivisor), kOutOfRange);
    EXPECT_EQ(DibBytes(deep.Get()), deepBefore);
    EXPECT_EQ(MatrixConv(deep.Get(), kIdentity), kOk);
    // The expected picture is built anew, since the DIB was convolved in place. Comparing all
    // pixels includes the border, where the matrix reaches beyond the picture.
    EXPECT_EQ(DibColors(deep.Get()), DibColors(OpDib(9, 7, 24).Get()));
    EXPECT_EQ(MatrixConv(nullptr, kIdentity), kCannotLock);
    EXPECT_EQ(Makea16ColorImage(nullptr), kCannotLock);
    EXPECT_EQ(DIBToDevice(nullptr), kCannotLock);
    EXPECT_EQ(DIBToDevice(deep.Get()), kOk); // a true-colour screen leaves it

    // Rotation into another DIB's own pixels; views refuse what they cannot see.
    const kernel::GlobalMemory source = OpDib(8, 8, 8);
    const kernel::GlobalMemory target = OpDib(8, 8, 8);
    // A half turn reverses the reading order: entry 0 of the target is entry 63 of the source.
    // Both DIBs have the same palette, so their colours can be compared directly.
    EXPECT_EQ(MakeaRotateImage2(source.Get(), target.Get(), std::numbers::pi), kOk);
    const std::vector<uint32_t> turned = DibColors(target.Get());
    const std::vector<uint32_t> original = DibColors(source.Get());
    EXPECT_TRUE(std::equal(turned.begin(), turned.end(), original.rbegin()));
    EXPECT_EQ(MakeaRotateImage2(nullptr, target.Get(), 1), kNotSupported);
    // The pixels go into the target's existing block, so a 24-bit target cannot take an 8-bit
    // source.
    EXPECT_EQ(MakeaRotateImage2(source.Get(), deep.Get(), 1), kBitsNotSupported);
    EXPECT_EQ(MakeaRotateImage2(source.Get(), target.Get(), std::nan("")), kOutOfRange);
    {
        // The target is marked as compressed while the source stays valid, so the refusal must
        // come from checking the target. This comes last because the target cannot be used
        // afterwards.
        const kernel::GlobalLockGuard lock(target.Get());
        lock.As<BITMAPINFOHEADER>()->biCompression = BI_RLE8;
    }
    EXPECT_EQ(MakeaRotateImage2(source.Get(), target.Get(), 1), kCompressedDib);
    EXPECT_EQ(GlobalFlags(source.Get()) & GMEM_LOCKCOUNT, 0u);
    EXPECT_EQ(GlobalFlags(target.Get()) & GMEM_LOCKCOUNT, 0u);
}

// The first DIB supplies the palette, and the others are rewritten in place as 8-bit pictures
// using it. The handles form a list that ends at the first null, so a caller must always pass that
// null.
TEST_F(Operations, MatchUpGivesEveryPartnerTheFirstPalette)
{
    const kernel::GlobalMemory first = OpDib(6, 5, 8);
    const kernel::GlobalMemory deep = OpDib(7, 3, 24);
    const kernel::GlobalMemory four = OpDib(5, 9, 4);
    const kernel::GlobalMemory untouched = OpDib(5, 5, 8);
    const std::vector<std::byte> untouchedBefore = DibBytes(untouched.Get());
    EXPECT_EQ(MatchUp(first.Get(), deep.Get(), four.Get(), nullptr, untouched.Get(), nullptr), kOk);
    std::vector<std::byte> firstBytes = DibBytes(first.Get());
    // The palette starts after the 40 bytes of the header and takes 256 * 4 = 1024 bytes.
    const std::vector<std::byte> palette(firstBytes.begin() + 40, firstBytes.begin() + 40 + 256 * 4);
    // The partners started at 24 and 4 bits, so both changed depth behind the same handle.
    for (const HGLOBAL partner : { deep.Get(), four.Get() }) {
        EXPECT_EQ(DibHeader(partner).biBitCount, 8);
        const std::vector<std::byte> bytes = DibBytes(partner);
        EXPECT_TRUE(std::equal(palette.begin(), palette.end(), bytes.begin() + 40));
        EXPECT_EQ(GlobalFlags(partner) & GMEM_LOCKCOUNT, 0u);
    }
    EXPECT_EQ(DibBytes(untouched.Get()), untouchedBefore) << "handles after the null one are not taken";
    EXPECT_EQ(MatchUp(nullptr, deep.Get(), nullptr), kCannotLock);
    // A 24-bit DIB has no palette to share and is refused as the first one. The temporary lives
    // until the whole statement ends, so its handle is valid during the call.
    EXPECT_EQ(MatchUp(OpDib(3, 3, 24).Get(), four.Get(), nullptr), kBitsNotSupported);
}

// Each entry runs one operation, frees what it made and returns the code. Operations that change
// the DIB in place on success appear only in a form that fails, such as the convolution with a
// zero divisor.
TEST_F(Operations, NoOperationChangesOrHoldsTheCallersDibEvenWhenItFails)
{
    RGBQUAD palette[256] {};
    DWORD table[256];
    const RECT area { 1, 1, 4, 3 };
    // The left edge of -1 is the opposite case to the area in the table test, which went too far
    // to the right.
    const RECT outside { -1, 1, 4, 3 };
    const std::pair<const char*, std::function<int(HGLOBAL)>> kOperations[] = {
        { "stretch",
            [](HGLOBAL d) {
                int e;
                GlobalFree(StretchDIB(d, 3, 9, &e));
                return e;
            } },
        { "crop",
            [&](HGLOBAL d) {
                int e;
                GlobalFree(CropDIB(d, &area, 0, 0, &e));
                return e;
            } },
        { "crop outside",
            [&](HGLOBAL d) {
                int e;
                GlobalFree(CropDIB(d, &outside, 0, 0, &e));
                return e;
            } },
        { "convert",
            [](HGLOBAL d) {
                int e;
                GlobalFree(ConvertDIB(d, &e));
                return e;
            } },
        { "8 bits",
            [](HGLOBAL d) {
                int e;
                GlobalFree(Makea8BitImage(d, 7, &e));
                return e;
            } },
        { "reduce",
            [](HGLOBAL d) {
                int e;
                GlobalFree(ReduceColor8BitImage(d, 7, &e));
                return e;
            } },
        { "match",
            [&](HGLOBAL d) {
                int e;
                GlobalFree(MatchPalette(d, palette, 2, &e));
                return e;
            } },
        { "rotate",
            [](HGLOBAL d) {
                int e;
                GlobalFree(MakeaRotateImage(d, 0.3, &e));
                return e;
            } },
        { "histogram",
            [&](HGLOBAL d) {
                int e;
                CalcHisto(d, table, &area, &e);
                return e;
            } },
        { "palette", [&](HGLOBAL d) { return CreateReducedDIBColorsPalette(d, palette, 9) ? 0 : -1; } },
        { "draw", [](HGLOBAL d) { return DrawQuality(nullptr, nullptr, d, 0, 0, 0, 0, 0); } },
        { "zero divisor", [](HGLOBAL d) { return MatrixConv(d, kZeroDivisor); } },
    };
    for (const int bits : { 1, 4, 8, 24 }) {
        for (const auto& [name, run] : kOperations) {
            SCOPED_TRACE(testing::Message() << name << ' ' << bits << " bits");
            // A new DIB for each operation keeps a change made by one from spoiling the checks of
            // the next.
            const kernel::GlobalMemory dib = OpDib(7, 5, bits);
            const std::vector<std::byte> before = DibBytes(dib.Get());
            // The code is ignored because it depends on the depth: the histogram works at 8 bits
            // and is refused at 24. The bytes and the lock count must be right either way.
            run(dib.Get());
            EXPECT_EQ(DibBytes(dib.Get()), before);
            EXPECT_EQ(GlobalFlags(dib.Get()) & GMEM_LOCKCOUNT, 0u);
        }
    }
    // A DIB whose header lies about its colours is refused, never read past its block.
    const kernel::GlobalMemory liar = OpDib(7, 5, 8);
    {
        const kernel::GlobalLockGuard lock(liar.Get());
        // An 8-bit DIB has room for 256 colours, so a header claiming 300 puts the start of the
        // pixels 44 * 4 = 176 bytes too far.
        lock.As<BITMAPINFOHEADER>()->biClrUsed = 300;
    }
    for (const auto& [name, run] : kOperations) {
        SCOPED_TRACE(name);
        // This includes the drawing without an owner: it would show nothing, but the header is
        // still checked first and the code is negative.
        EXPECT_LT(run(liar.Get()), 0);
    }
}

TEST_F(Operations, EachKitAllocationFailingInTurnGivesACodeAndLeaksNothing)
{
    // A new handle comes out through the reference so that the loop can check it on failure and
    // free it on success. Operations that work in place leave it null.
    const std::pair<const char*, std::function<int(HGLOBAL, HGLOBAL&)>> kOperations[] = {
        { "stretch",
            [](HGLOBAL d, HGLOBAL& made) {
                int e;
                made = StretchDIB(d, 3, 9, &e);
                return e;
            } },
        { "rotate",
            [](HGLOBAL d, HGLOBAL& made) {
                int e;
                made = MakeaRotateImage(d, 0.5, &e);
                return e;
            } },
        { "convert",
            [](HGLOBAL d, HGLOBAL& made) {
                int e;
                made = ConvertDIB(d, &e);
                return e;
            } },
        { "8 bits",
            [](HGLOBAL d, HGLOBAL& made) {
                int e;
                made = Makea8BitImage(d, 16, &e);
                return e;
            } },
        { "dither up",
            [](HGLOBAL d, HGLOBAL& made) {
                int e;
                made = DitherUp(d, 2, &e);
                return e;
            } },
        { "16 colours", [](HGLOBAL d, HGLOBAL&) { return Makea16ColorImage(d); } },
        { "convolve", [](HGLOBAL d, HGLOBAL&) { return MatrixConv(d, kIdentity); } },
        { "draw",
            [](HGLOBAL d, HGLOBAL&) { return DrawDefaultPalette(nullptr, nullptr, d, 0, 0, 0, 0, 0); } },
    };
    for (const int bits : { 4, 24 }) {
        for (const auto& [name, run] : kOperations) {
            // The DIB is shared by all runs of one operation. That works because a failed run must
            // leave it as it was, so the next run starts from the same picture.
            const kernel::GlobalMemory dib = OpDib(7, 5, bits);
            const std::vector<std::byte> before = DibBytes(dib.Get());
            // The count is taken before the first run and compared after each one, so an image
            // kept on an error path shows up in the run that lost it.
            const size_t held = KitImagesHeld();
            SCOPED_TRACE(testing::Message() << name << ' ' << bits << " bits");
            testkit::ForEachFailure(kernel::Fault::GlobalAlloc,
                [&] {
                    HGLOBAL made = nullptr;
                    const int code = run(dib.Get(), made);
                    if (code == kOk) {
                        // The handle is still null after an operation in place, and GlobalFree
                        // ignores null.
                        GlobalFree(made);
                        return true;
                    }
                    EXPECT_EQ(code, kNoMemory);
                    EXPECT_EQ(made, nullptr);
                    return false;
                },
                { .afterEach =
                        [&] {
                            EXPECT_EQ(KitImagesHeld(), held);
                            // The lock count is checked after every run, but the bytes only after
                            // a failed one, because a successful conversion in place is meant to
                            // change them.
                            EXPECT_EQ(GlobalFlags(dib.Get()) & GMEM_LOCKCOUNT, 0u);
                        },
                    .afterFailure = [&] { EXPECT_EQ(DibBytes(dib.Get()), before); } });
        }
    }
}

TEST_F(Operations, DrawingShowsTheImageOnlyWithAnOwner)
{
    const gdi::GdiObject<HDC> dc(CreateCompatibleDC(nullptr));
    const gdi::GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(dc.Get(), 40, 30));
    // The declaration order matters: objects are destroyed in reverse, so the selection ends
    // before the bitmap and the DC are deleted.
    const gdi::ScopedSelect selected(dc.Get(), bitmap);
    const kernel::GlobalMemory dib = OpDib(10, 6, 24);
    const std::vector<uint32_t> colors = DibColors(dib.Get());
    // The kit draws for a window; the owner only says that drawing is wanted.
    const HWND owner = reinterpret_cast<HWND>(1);
    // A COLORREF holds red in its lowest byte, so the channels are put into the 0x00RRGGBB order
    // of DibColors before comparing.
    auto pixel = [&](int x, int y) {
        const COLORREF c = GetPixel(dc.Get(), x, y);
        return uint32_t { GetRValue(c) } << 16 | uint32_t { GetGValue(c) } << 8 | GetBValue(c);
    };
    PatBlt(dc.Get(), 0, 0, 40, 30, WHITENESS);
    EXPECT_EQ(DrawQuality(nullptr, dc.Get(), dib.Get(), 0, 0, 10, 6, 1), kOk);
    EXPECT_EQ(pixel(0, 0), 0xFFFFFFu) << "owner 0 draws nothing";
    // On a true-colour screen the matched drawing is the DIB itself.
    EXPECT_EQ(DrawMatchPalette(owner, dc.Get(), dib.Get(), 3, 2, 0, 0, 0), kOk);
    for (LONG y = 0; y < 6; ++y) {
        for (LONG x = 0; x < 10; ++x)
            ASSERT_EQ(pixel(x + 3, y + 2), colors[static_cast<size_t>(y * 10 + x)]);
    }
    // Fitted to twice the size: the last pixel of the doubled picture is drawn.
    PatBlt(dc.Get(), 0, 0, 40, 30, WHITENESS);
    EXPECT_EQ(DrawDefaultPalette(owner, dc.Get(), dib.Get(), 0, 0, 20, 12, 1), kOk);
    // The source's bottom right pixel is 0xCBC4BD, from bytes 27 to 29 of its first stored row, so
    // white here would mean that the drawing stopped short. The pixel at (20, 12) lies just
    // outside the 20 x 12 target and must keep the white ground.
    EXPECT_NE(pixel(19, 11), 0xFFFFFFu);
    EXPECT_EQ(pixel(20, 12), 0xFFFFFFu);
    EXPECT_EQ(DrawQuality(owner, dc.Get(), nullptr, 0, 0, 0, 0, 0), kCannotLock);
    EXPECT_EQ(GlobalFlags(dib.Get()) & GMEM_LOCKCOUNT, 0u);
}

// The first half takes the dithered picture from DIBToDevice, and the second draws an equal DIB
// and reads the pixels back. Both ways must choose the same colours, since callers may convert
// first or draw directly.
TEST_F(Operations, APaletteScreenGetsTrueColourPicturesDithered)
{
    const gdi::GdiObject<HDC> dc(CreateCompatibleDC(nullptr));
    const gdi::GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(dc.Get(), 12, 8));
    const gdi::ScopedSelect selected(dc.Get(), bitmap);
    for (const auto& [bits, colors] : { std::pair { 8, 256u }, std::pair { 4, 16u } }) {
        SCOPED_TRACE(bits);
        // The depth is replaced only for this pass of the loop and returns to its former value at
        // the end of the scope.
        const testkit::ScopedScreenDepth screen(bits);
        const kernel::GlobalMemory deep = OpDib(12, 8, 24);
        ASSERT_EQ(DIBToDevice(deep.Get()), kOk);
        // The result is stored at 8 bits even for the 4-bit screen; there only the number of
        // colours used is limited, to 16.
        EXPECT_EQ(DibHeader(deep.Get()).biBitCount, 8);
        const std::vector<uint32_t> dithered = DibColors(deep.Get());
        const std::set<uint32_t> used(dithered.begin(), dithered.end());
        EXPECT_LE(used.size(), colors);
        // The screen's drawing is the same dithered picture, through its palette.
        const kernel::GlobalMemory again = OpDib(12, 8, 24);
        // A second DIB is needed because the first one is already converted and would no longer
        // take the dithering path.
        ASSERT_EQ(DrawMatchPalette(reinterpret_cast<HWND>(1), dc.Get(), again.Get(), 0, 0, 0, 0, 0), kOk);
        for (LONG y = 0; y < 8; ++y) {
            for (LONG x = 0; x < 12; ++x) {
                const COLORREF c = GetPixel(dc.Get(), x, y);
                EXPECT_EQ(uint32_t { GetRValue(c) } << 16 | uint32_t { GetGValue(c) } << 8 | GetBValue(c),
                    dithered[static_cast<size_t>(y * 12 + x)]);
            }
        }
        // Indexed pictures are left as they are.
        const kernel::GlobalMemory eight = OpDib(12, 8, 8);
        const std::vector<std::byte> before = DibBytes(eight.Get());
        ASSERT_EQ(DIBToDevice(eight.Get()), kOk);
        EXPECT_EQ(DibBytes(eight.Get()), before);
    }
}

// The picture is drawn, saved and freed before the outline is made, because Outline1Bpp reads its
// source from a file.
TEST_F(Operations, OutlineOfABlackShapeIsALightRingOnBlack)
{
    ImageDescriptor picture;
    ASSERT_EQ(AllocateImage(&picture, 9, 9, 1), kOk); // black and white, all black
    // The corners of the working area are inclusive, so 0 to 8 covers the whole picture. It is
    // filled with index 1, white, and then 2 to 6 with index 0, a black square of 5 x 5.
    ASSERT_EQ(SetWorkingArea(&picture, 0, 0, 8, 8), kOk);
    ASSERT_EQ(FillImage(1, &picture), kOk);
    ASSERT_EQ(SetWorkingArea(&picture, 2, 2, 6, 6), kOk);
    ASSERT_EQ(FillImage(0, &picture), kOk);
    const std::string name = Windows("shape.tif");
    ASSERT_EQ(SaveImage(ImageFormat::Tiff, ImageTarget::File(name.c_str()), &picture, 0, 0), kOk);
    FreeImage(&picture);
    int error = 1;
    const kernel::GlobalMemory outline(Outline1Bpp(name.c_str(), &error));
    ASSERT_EQ(error, kOk);
    EXPECT_EQ(DibHeader(outline.Get()).biBitCount, 1);
    const std::vector<uint32_t> colors = DibColors(outline.Get());
    // The outer side of the border lies at 1 and 7, the inner side at 2 and 6. The ring is thus
    // the 7 x 7 block without its 3 x 3 middle, 49 - 9 = 40 white pixels. The corner (1, 1)
    // belongs to it although it touches the square only diagonally.
    for (LONG y = 0; y < 9; ++y) {
        for (LONG x = 0; x < 9; ++x) {
            // Both sides of the shape's edge are edges; flat white and flat black are not.
            const bool edge = x >= 1 && x <= 7 && y >= 1 && y <= 7 && !(x >= 3 && x <= 5 && y >= 3 && y <= 5);
            EXPECT_EQ(colors[static_cast<size_t>(y * 9 + x)], edge ? 0xFFFFFFu : 0u) << x << "," << y;
        }
    }
}

} // namespace
