// The DIB library through its exports: bitmap files read with their colour counts, bit fields
// and gaps, damaged files refused, files and blocks written and read back, new DIBs drawn into,
// masks and masked draws.
#include <dib/BmpFile.h>
#include <dib/Dib.h>

#include <classlib/MemFile.h>
#include <pravane/gdi/Guards.h>
#include <pravane/kernel/Guards.h>
#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<std::byte>;

// Builds bitmap files byte by byte and passes them through the DIB library's parsing, file, RIFF
// block and drawing functions, checking results against bytes and pixels worked out by hand. A
// BmpPicture describes one bitmap; PackedOf turns it into header, masks and table, and FileOf puts
// the file header in front and the pixels behind. BlockOf and BytesOf carry such bytes into global
// memory and back, since the exports take handles. The drawing tests share a 32 × 32 grey canvas
// and read its pixels directly. Numbers are written low byte first: 0x4D42 in two bytes gives 42
// 4D, the letters BM.
void Put(Bytes& out, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        out.push_back(std::byte(value >> 8 * i));
}

// The fields go into the headers as they stand, so a picture can describe a bitmap whose numbers
// disagree. A negative height means top-down rows, and clrUsed 0 leaves the table's length to the
// bit depth.
struct BmpPicture {
    LONG width, height;
    WORD bits;
    std::vector<COLORREF> table; // 0x00RRGGBB as stored
    Bytes pixels;
    DWORD clrUsed = 0;
    DWORD compression = BI_RGB;
    std::vector<uint32_t> masks {};
    size_t gap = 0; // bytes between the colour table and the pixels
};

// Gives what precedes the pixels in a packed DIB, not the pixels themselves: FileOf has to place
// the gap between the two, and the tests append the pixels to get the expected block. For three
// colours the result is 40 + 12 = 52 bytes.
Bytes PackedOf(const BmpPicture& s)
{
    Bytes out;
    for (uint32_t field : { 40u, uint32_t(s.width), uint32_t(s.height) })
        Put(out, field, 4);
    Put(out, 1, 2);
    Put(out, s.bits, 2);
    // The image size is the pixel byte count, which a run-length bitmap needs because its size
    // does not follow from width and height.
    for (uint32_t field : { s.compression, uint32_t(s.pixels.size()), 0u, 0u, s.clrUsed, 0u })
        Put(out, field, 4);
    for (uint32_t mask : s.masks)
        Put(out, mask, 4);
    // Low byte first, 0x00RRGGBB lands as blue, green, red, zero, which is the order of an
    // RGBQUAD.
    for (COLORREF color : s.table)
        Put(out, color, 4);
    return out;
}

Bytes FileOf(const BmpPicture& s)
{
    const Bytes front = PackedOf(s);
    Bytes out;
    Put(out, 0x4D42, 2);
    // For kThreeColours the file is 14 + 52 + 0 + 8 = 74 bytes long, and the pixel offset written
    // below is 66.
    Put(out, uint32_t(14 + front.size() + s.gap + s.pixels.size()), 4);
    Put(out, 0, 4);
    Put(out, uint32_t(14 + front.size() + s.gap), 4);
    out.insert(out.end(), front.begin(), front.end());
    // The filler differs from the pixel bytes around it, so a reader that took the pixels straight
    // after the table instead of from bfOffBits would give a visibly wrong block.
    out.insert(out.end(), s.gap, std::byte(0xEE));
    out.insert(out.end(), s.pixels.begin(), s.pixels.end());
    return out;
}

Bytes Of(std::initializer_list<int> values)
{
    Bytes out;
    for (int v : values)
        out.push_back(std::byte(v));
    return out;
}

// The caller owns the returned block, and the tests hand it to a GlobalMemory. The guard unlocks
// it on return.
HGLOBAL BlockOf(const Bytes& bytes)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    kernel::GlobalLockGuard lock(block);
    std::memcpy(lock.Get(), bytes.data(), bytes.size());
    return block;
}

// Takes the length from GlobalSize rather than from the header, so comparing two results also
// compares the sizes of their blocks.
Bytes BytesOf(HGLOBAL block)
{
    kernel::GlobalLockGuard lock(block);
    const auto* first = static_cast<const std::byte*>(lock.Get());
    return Bytes(first, first + GlobalSize(block));
}

// 4 × 2 pixels of 4 bits with a table of three colours: red, green, blue.
const BmpPicture kThreeColours { 4, 2, 4, { 0xFF0000, 0x00FF00, 0x0000FF },
    Of({ 0x01, 0x20, 0, 0, 0x12, 0x00, 0, 0 }), 3 };

// Each case goes through three routes that must agree: parsing the bytes, formatting and parsing
// again, and ReadDIB from a file object. The expected sizes are header, then masks or table, then
// pixels; rows are padded to 4 bytes, so two rows of a single 24-bit pixel take 8 bytes and not 6.
TEST(BmpFiles, ReadWithTheirColourCountsMasksAndGaps)
{
    struct Case {
        const char* what;
        BmpPicture picture;
        size_t packedSize;
    };
    const Case cases[] = {
        { "biClrUsed 0 is a whole table", { 8, 2, 1, { 0, 0xFFFFFF }, Of({ 0xAA, 0, 0, 0, 0x55, 0, 0, 0 }) },
            40 + 8 + 8 },
        { "biClrUsed below 2^bits", kThreeColours, 40 + 12 + 8 },
        { "bit fields",
            { 2, 2, 16, {}, Of({ 0x1F, 0, 0xE0, 0x07, 0, 0xF8, 0xFF, 0xFF }), 0, BI_BITFIELDS,
                { 0xF800, 0x07E0, 0x001F } },
            40 + 12 + 8 },
        { "top-down after a gap", { 1, -2, 24, {}, Of({ 0, 0, 0xFF, 0, 0xFF, 0, 0, 0 }), 0, BI_RGB, {}, 6 },
            40 + 8 },
        { "run lengths", { 4, 2, 8, { 0, 0xFF0000 }, Of({ 4, 1, 0, 0, 4, 0, 0, 1 }), 2, BI_RLE8 },
            40 + 8 + 8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes file = FileOf(c.picture);
        EXPECT_EQ(dib::BmpFileLength(file), file.size());
        const auto packed = dib::ParseBmpFile(file);
        ASSERT_TRUE(packed);
        EXPECT_EQ(packed->size(), c.packedSize);
        Bytes expected = PackedOf(c.picture);
        expected.insert(expected.end(), c.picture.pixels.begin(), c.picture.pixels.end());
        EXPECT_EQ(*packed, expected); // the gap is dropped
        EXPECT_EQ(dib::PackedDibSize(*packed), c.packedSize);
        const auto written = dib::FormatBmpFile(*packed);
        ASSERT_TRUE(written);
        // Compared as a parsed DIB and not as file bytes, because packing has already dropped the
        // gap and the new file cannot repeat it.
        EXPECT_EQ(dib::ParseBmpFile(*written), packed);
        // ReadDIB reads the header and the pixels from the file into the block itself.
        CMemFile memory;
        memory.Write(file.data(), static_cast<UINT>(file.size()));
        memory.Seek(0, CFile::begin);
        const kernel::GlobalMemory read(ReadDIB(&memory));
        ASSERT_TRUE(read);
        EXPECT_EQ(BytesOf(read.Get()), expected);
        // The whole file is consumed, a gap before the pixels included.
        EXPECT_EQ(memory.GetPosition(), file.size());
    }
}

// Every case is the sound 74-byte file with one thing broken, so a refusal can be put down to that
// one thing. ReadDIB must also put the position back to where it began.
TEST(BmpFiles, DamageIsRefused)
{
    const Bytes sound = FileOf(kThreeColours);
    struct Case {
        const char* what;
        Bytes file;
    };
    Bytes notBm = sound;
    notBm[0] = std::byte('X');
    Bytes intoTable = sound;
    // Byte 10 is the low byte of bfOffBits. It becomes 58 where the sound file has 66, leaving
    // room for one of the three table entries.
    intoTable[10] = std::byte(14 + 40 + 4); // bfOffBits inside the colour table
    Bytes tooManyColours = sound;
    // biClrUsed lies 32 bytes into the info header, which itself follows the 14 bytes of the file
    // header.
    tooManyColours[14 + 32] = std::byte(17); // biClrUsed past 2^4
    Bytes hugeOffset = sound;
    // Byte 13 is the high byte of bfOffBits, so 66 turns into 0x7F000042, far beyond the 74 bytes
    // there are.
    hugeOffset[13] = std::byte(0x7F);
    const Case cases[] = {
        { "empty", {} },
        { "cut in the file header", Bytes(sound.begin(), sound.begin() + 10) },
        { "cut in the colour table", Bytes(sound.begin(), sound.begin() + 14 + 44) },
        { "cut in the pixels", Bytes(sound.begin(), sound.end() - 1) },
        { "not BM", notBm },
        { "pixels inside the table", intoTable },
        { "colour count past the depth", tooManyColours },
        { "pixels past the end", hugeOffset },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(dib::ParseBmpFile(c.file));
        CMemFile memory;
        memory.Write(c.file.data(), static_cast<UINT>(c.file.size()));
        memory.Seek(0, CFile::begin);
        EXPECT_EQ(ReadDIB(&memory), nullptr);
        EXPECT_EQ(memory.GetPosition(), 0u);
    }
}

// The bitmap starts at offset 4 here, so its bfOffBits has to be counted from its own first byte
// and not from the start of the stream. The file is 4 + 74 + 4 = 82 bytes, and a read must stop at
// 78, just before the tail.
TEST(DibFiles, WriteAndReadKeepTheFilePosition)
{
    const kernel::GlobalMemory dib(BlockOf(dib::ParseBmpFile(FileOf(kThreeColours)).value()));
    CMemFile file;
    file.Write("lead", 4);
    ASSERT_TRUE(WriteDIB(&file, dib.Get()));
    file.Write("tail", 4);
    EXPECT_EQ(file.GetLength(), 4 + FileOf(kThreeColours).size() + 4);

    file.Seek(4, CFile::begin);
    const kernel::GlobalMemory read(ReadDIB(&file));
    ASSERT_TRUE(read);
    EXPECT_EQ(BytesOf(read.Get()), BytesOf(dib.Get()));
    EXPECT_EQ(file.GetPosition(), file.GetLength() - 4);
    // Not a bitmap file: nothing read, the position where it was.
    EXPECT_EQ(ReadDIB(&file), nullptr);
    EXPECT_EQ(file.GetPosition(), file.GetLength() - 4);
}

TEST(DibFiles, SizesAreTakenFromTheHeaderWithinTheBlock)
{
    const Bytes packed = dib::ParseBmpFile(FileOf(kThreeColours)).value();
    const kernel::GlobalMemory dib(BlockOf(packed));
    kernel::GlobalLockGuard lock(dib.Get());
    EXPECT_EQ(GetDIBSizeInfo(lock.As<BITMAPINFO>(), DIB_SIZE_PACKED), 40u + 12 + 8);
    EXPECT_EQ(GetDIBSizeInfo(lock.As<BITMAPINFO>(), 1), 0u);
    // A block cut short of the pixels its header announces is not measured past its end.
    const kernel::GlobalMemory cut(BlockOf(Bytes(packed.begin(), packed.end() - 2)));
    kernel::GlobalLockGuard cutLock(cut.Get());
    // Still 60, the size the header announces, though 58 bytes were copied. GetDIBInfo is given
    // the handle and refuses the same block.
    EXPECT_EQ(GetDIBSizeInfo(cutLock.As<BITMAPINFO>(), DIB_SIZE_PACKED), 40u + 12 + 8);
    BITMAPINFOHEADER header {};
    EXPECT_FALSE(GetDIBInfo(cut.Get(), &header));
    ASSERT_TRUE(GetDIBInfo(dib.Get(), &header));
    EXPECT_EQ(header.biClrUsed, 3u);
}

class DibBlocks : public testkit::TempFolderTest { };

TEST_F(DibBlocks, ImageAndMaskRoundTrip)
{
    const kernel::GlobalMemory image(BlockOf(dib::ParseBmpFile(FileOf(kThreeColours)).value()));
    // A COLORREF holds red in its low byte, so 0x0000FF marks the red pixels, not the blue ones.
    const kernel::GlobalMemory mask(DIB_CreateMask(image.Get(), 0x0000FF, DIB_MASK_RGB));
    ASSERT_TRUE(mask);
    for (bool withMask : { true, false }) {
        SCOPED_TRACE(withMask ? "with a mask" : "without a mask");
        // MMIO_CREATE empties an existing file, so the second pass does not find the mask saved by
        // the first.
        BIO_HANDLE handle = BIO_OpenFile("doc.riff", MMIO_CREATE | MMIO_READWRITE);
        ASSERT_NE(handle, nullptr);
        DRIFF riff { 0, handle };
        ASSERT_EQ(riff.OpenNewBlock("TEST", MMIO_CREATERIFF), 0u);
        EXPECT_TRUE(SaveDIB(riff, image.Get(), withMask ? mask.Get() : nullptr));
        riff.CloseBlock();
        BIO_CloseFile(handle);

        handle = BIO_OpenFile("doc.riff", MMIO_READ);
        riff = DRIFF { 0, handle };
        DWORD size = 0;
        riff.FindBlock("TEST", &size);
        // A value that is neither null nor a real handle, so the null expected without a mask
        // shows that OpenDIB wrote the result itself.
        HGLOBAL readMask = reinterpret_cast<HGLOBAL>(1);
        const kernel::GlobalMemory read(OpenDIB(riff, &readMask));
        const kernel::GlobalMemory ownedMask(readMask);
        riff.ExitFromBlock();
        BIO_CloseFile(handle);
        ASSERT_TRUE(read);
        EXPECT_EQ(BytesOf(read.Get()), BytesOf(image.Get()));
        if (withMask)
            EXPECT_EQ(BytesOf(readMask), BytesOf(mask.Get()));
        else
            EXPECT_EQ(readMask, nullptr);
    }
}

// A 32 × 32 memory DC filled with a background colour.
class DibCanvas : public testing::Test {
protected:
    void SetUp() override
    {
        BITMAPINFO info {};
        // The negative height makes the section top-down, which is what lets At find a pixel at y
        // * 32 + x.
        info.bmiHeader = { sizeof(BITMAPINFOHEADER), 32, -32, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
        m_bitmap.Reset(CreateDIBSection(
            m_dc.Get(), &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pixels), nullptr, 0));
        m_old = SelectObject(m_dc.Get(), m_bitmap.Get());
        const gdi::GdiObject<HBRUSH> gray(CreateSolidBrush(RGB(128, 128, 128)));
        const RECT all { 0, 0, 32, 32 };
        FillRect(m_dc.Get(), &all, gray.Get());
    }
    // Members are destroyed in reverse order, the bitmap before its DC, and GDI does not delete a
    // bitmap that is still selected. The old one therefore goes back first.
    void TearDown() override { SelectObject(m_dc.Get(), m_old); }
    // The top byte of a 32-bit BI_RGB pixel carries no colour, so it is cut off before comparing.
    uint32_t At(int x, int y) const { return m_pixels[y * 32 + x] & 0xFFFFFF; }

    gdi::GdiObject<HDC> m_dc { CreateCompatibleDC(nullptr) };
    gdi::GdiObject<HBITMAP> m_bitmap;
    HGDIOBJ m_old = nullptr;
    uint32_t* m_pixels = nullptr;
};

TEST_F(DibCanvas, NewDibsAreDrawnIntoAndOnto)
{
    BITMAPINFOHEADER header { sizeof header, 8, 8, 1, 4, BI_RGB, 0, 0, 0, 0, 0 };
    const kernel::GlobalMemory dib(CreateDIB(&header, nullptr));
    ASSERT_TRUE(dib);
    ASSERT_TRUE(GetDIBInfo(dib.Get(), &header));
    EXPECT_EQ(header.biClrUsed, 0u); // the table is whole: 2^4 entries
    // 16 entries of 4 bytes make 64, and 8 pixels of 4 bits fill a row of exactly 4 bytes: 40 + 64
    // + 32 = 136.
    EXPECT_EQ(GlobalSize(dib.Get()), 40u + 64 + 8 * 4);
    EXPECT_EQ(dib::PackedDibSize(BytesOf(dib.Get())), 40u + 64 + 8 * 4);

    const HDC dc = CreateDibDC(dib.Get());
    ASSERT_NE(dc, nullptr);
    const gdi::GdiObject<HBRUSH> white(CreateSolidBrush(RGB(255, 255, 255)));
    // FillRect leaves out the right and bottom edges, so pixels 2 to 5 turn white and (6, 6) stays
    // black.
    const RECT square { 2, 2, 6, 6 };
    FillRect(dc, &square, white.Get());
    ASSERT_TRUE(DeleteDibDC(dib.Get(), dc));

    ASSERT_TRUE(DrawDIB(m_dc.Get(), dib.Get(), 0, 0, 8, 8, DIB_DRAW_PLAIN, SRCCOPY));
    EXPECT_EQ(At(0, 0), 0x000000u); // index 0: black
    EXPECT_EQ(At(2, 2), 0xFFFFFFu);
    EXPECT_EQ(At(5, 5), 0xFFFFFFu);
    EXPECT_EQ(At(6, 6), 0x000000u);
    EXPECT_EQ(At(9, 9), 0x808080u); // outside the picture
    EXPECT_FALSE(DrawDIB(m_dc.Get(), dib.Get(), 0, 0, 8, 8, 7, SRCCOPY));
}

// The mask is drawn first with SRCAND: white keeps the grey canvas, black clears it to 0. The copy
// then adds its colours with SRCPAINT and is black where the mask is white. In the other order the
// mask would wipe the colours out again.
TEST_F(DibCanvas, MaskedDrawsKeepWhatLiesUnderTheTransparentColour)
{
    // Bottom row (drawn last): red green blue red; top row: green red blue blue... as indices.
    const kernel::GlobalMemory image(BlockOf(dib::ParseBmpFile(FileOf(kThreeColours)).value()));
    struct Case {
        const char* what;
        COLORREF color;
        int flag;
    };
    // Both cases name blue: the first by value, the second as table entry 2. The canvas is not
    // refilled between them; the grey under the blue pixels survives the first draw, so the same
    // expectations hold for the second.
    const Case cases[] = {
        { "by RGB", RGB(0, 0, 255), DIB_MASK_RGB },
        { "by palette index", 0x01000002, DIB_MASK_COLORVALUE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const kernel::GlobalMemory mask(DIB_CreateMask(image.Get(), c.color, c.flag));
        ASSERT_TRUE(mask);
        const kernel::GlobalMemory copy(DIB_Dither(image.Get(), m_dc.Get(), mask.Get(), 256));
        ASSERT_TRUE(copy);
        ASSERT_TRUE(DrawDIB(m_dc.Get(), mask.Get(), 0, 0, 4, 2, DIB_DRAW_MASKED, SRCAND));
        ASSERT_TRUE(DrawDIB(m_dc.Get(), copy.Get(), 0, 0, 4, 2, DIB_DRAW_MASKED, SRCPAINT));
        // Rows are bottom-up: the file's second row (indices 1 2 0 0) is the top one.
        const uint32_t top[] = { 0x00FF00, 0x808080, 0xFF0000, 0xFF0000 };
        // The first stored row has the indices 0 1 2 0, red, green, blue, red; blue is masked, so
        // the canvas's grey shows in the third place.
        const uint32_t bottom[] = { 0xFF0000, 0x00FF00, 0x808080, 0xFF0000 };
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(At(x, 0), top[x]) << x;
            EXPECT_EQ(At(x, 1), bottom[x]) << x;
        }
    }
    EXPECT_EQ(DIB_CreateMask(image.Get(), 0x01000003, DIB_MASK_COLORVALUE), nullptr); // no entry 3
    // Without a mask a true-colour DC needs no copy: the caller draws the DIB itself.
    EXPECT_EQ(DIB_Dither(image.Get(), m_dc.Get(), nullptr, 256), nullptr);
}

} // namespace
