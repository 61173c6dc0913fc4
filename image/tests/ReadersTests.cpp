// jvimage32's readers: every format from a file and, where it has one, from a global block, to
// the colours the kit wrote; the memory forms refused where the format has none, or where the
// pointer starts no block; the GIF's transparent colour reported only when it has one; each
// allocation failing in turn; the wait cursor put back, also after nested shows.
#include <jvimage32/ImageFiles.h>

#include "WaitCursor.h"

#include <imagingkit/ImageFiles.h>
#include <pravane/kernel/Faults.h>
#include <pravane/kernel/FileReplace.h>
#include <pravane/kernel/Guards.h>
#include <testkit/FaultLoop.h>
#include <testkit/TempFolderTest.h>
#include <win32/Cursors.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace imagingkit;

using Reader = HGLOBAL (*)(LPCSTR, int*, int);

// ReadGIF takes an extra pointer for the transparent colour, so it does not fit Reader. Passing
// null there also has every GIF case below run without that answer.
HGLOBAL ReadGifOpaque(LPCSTR source, int* error, int fromMemory)
{
    return ReadGIF(source, error, nullptr, fromMemory);
}

// Pairs the kit's format, used to encode the test picture, with the library's reader that has to
// read it back.
struct ReaderCase {
    ImageFormat format;
    Reader read;
};

// ReadBIF is left out because it refuses its input with kNotSupported, which is checked further
// down.
const ReaderCase kReaders[] = {
    { ImageFormat::Bmp, ReadBMP },
    { ImageFormat::Gif, ReadGifOpaque },
    { ImageFormat::Png, ReadPNG },
    { ImageFormat::Jpeg, ReadJPEG },
    { ImageFormat::Pcx, ReadPCX },
    { ImageFormat::Targa, ReadTARGA },
    { ImageFormat::Tiff, ReadTIFF },
};

// A kit image of `bits` with a few colours in runs.
ImageDescriptor Picture(int bits)
{
    // A width of 13 leaves partly used bytes: at 1 bit the second byte of a row holds 5 pixels, at
    // 4 bits the seventh holds one. The caller releases the image with FreeImage.
    ImageDescriptor image;
    AllocateImage(&image, 13, 5, bits);
    const size_t stride = RowBytes(13, bits);
    // Three bytes in a row share a value and the next three are 17 higher: 0, 0, 0, 17, 17, 17,
    // 34. As 17 is 0x11, both halves of a byte match until the value wraps, so at 4 bits the runs
    // are six pixels long. The cast wraps past 255: i = 48 gives 272, stored as 16. Padding at the
    // row ends is filled too, but Colors does not look at it.
    for (size_t i = 0; i < stride * 5; ++i)
        image.pixels[i] = static_cast<BYTE>(i / 3 * 17);
    return image;
}

// Every pixel's colour of a packed DIB, through the kit.
std::vector<uint32_t> Colors(HGLOBAL dib)
{
    // The lock has to last until CopyDibImage has read the DIB; the loops below work on the copy,
    // which FreeImage releases at the end.
    const kernel::GlobalLockGuard lock(dib);
    ImageDescriptor image;
    if (CopyDibImage(lock.Get(), &image) != kOk)
        return {};
    std::vector<uint32_t> colors;
    const BITMAPINFOHEADER& header = *image.header;
    const size_t stride = RowBytes(header.biWidth, header.biBitCount);
    for (LONG y = 0; y < header.biHeight; ++y) {
        // Rows are taken in the order they are stored. Both sides of a comparison go through here,
        // so the order needs no turning round.
        const BYTE* row = image.pixels + stride * static_cast<size_t>(y);
        for (LONG x = 0; x < header.biWidth; ++x) {
            RGBQUAD q {};
            switch (header.biBitCount) {
            case 1:
                // The leftmost pixel is the highest bit. For x = 12 this is byte 1 shifted right
                // by 3.
                q = image.palette[(row[x / 8] >> (7 - x % 8)) & 1];
                break;
            case 4:
                // An even x is the high half of its byte, an odd x the low half; x = 12 is the
                // high half of byte 6.
                q = image.palette[x % 2 ? row[x / 2] & 15 : row[x / 2] >> 4];
                break;
            case 8:
                q = image.palette[row[x]];
                break;
            default:
                // 24-bit pixels are stored blue, green, red, which is also the order of RGBQUAD's
                // members.
                q = RGBQUAD { row[3 * x], row[3 * x + 1], row[3 * x + 2], 0 };
            }
            // Packed as 0xRRGGBB without the palette's reserved byte. Comparing colours rather
            // than indices lets two DIBs of different depth or palette order match when they show
            // the same picture.
            colors.push_back(uint32_t { q.rgbRed } << 16 | uint32_t { q.rgbGreen } << 8 | q.rgbBlue);
        }
    }
    FreeImage(&image);
    return colors;
}

class Readers : public testkit::TempFolderTest { };

// Encodes each picture once and hands the same bytes to the reader twice, as a file and as a
// global block, so both ways are held to one expected result.
TEST_F(Readers, EveryFormatReadsFromFilesAndBlocksToTheColoursWritten)
{
    for (const ReaderCase& r : kReaders) {
        const ImageCodec& codec = CodecFor(r.format);
        for (int bits : { 1, 4, 8, 24 }) {
            ImageDescriptor source = Picture(bits);
            std::vector<std::byte> file;
            const int written = codec.Encode(source, 0, 100, file);
            if (written == kBitsNotSupported) { // GIF and PCX hold at most 8 bits
                FreeImage(&source);
                continue;
            }
            SCOPED_TRACE(testing::Message() << codec.Name() << ' ' << bits << " bits");
            ASSERT_EQ(written, kOk);
            // The expected colours come from the kit decoding the encoded bytes, not from the
            // source picture, since JPEG changes colours when it encodes.
            HGLOBAL expected = nullptr;
            ASSERT_EQ(DecodePicture(file, &expected), kOk);
            const kernel::GlobalMemory expectedOwner(expected);
            FreeImage(&source);

            const std::string name = Windows("picture." + std::string(codec.Extensions()[0]));
            ASSERT_EQ(kernel::ReplaceFileContents(
                          name, { reinterpret_cast<const uint8_t*>(file.data()), file.size() }),
                true);
            // Starts at 1 so that a reader that leaves the code unwritten on success is noticed.
            int error = 1;
            const kernel::GlobalMemory fromFile(r.read(name.c_str(), &error, 0));
            EXPECT_EQ(error, kOk);
            ASSERT_NE(fromFile.Get(), nullptr);
            // The low byte of GlobalFlags is the lock count. The handle has to come back with no
            // lock left on it.
            EXPECT_EQ(GlobalFlags(fromFile.Get()) & GMEM_LOCKCOUNT, 0u);
            EXPECT_EQ(Colors(fromFile.Get()), Colors(expected));

            // The reader is given the locked pointer, not the handle, and has to find the block
            // from it. The lock stays on for each memory read below, as the pointer is good only
            // while it is held; being declared after the block, it is undone before the block is
            // freed.
            const kernel::GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, file.size()));
            const kernel::GlobalLockGuard lock(block.Get());
            std::memcpy(lock.Get(), file.data(), file.size());
            const kernel::GlobalMemory fromBlock(r.read(static_cast<LPCSTR>(lock.Get()), &error, 1));
            if (!codec.MemoryForms()) {
                EXPECT_EQ(fromBlock.Get(), nullptr);
                EXPECT_EQ(error, kNotSupported);
                continue;
            }
            EXPECT_EQ(error, kOk);
            EXPECT_EQ(Colors(fromBlock.Get()), Colors(expected));
            // A pointer into the block starts none.
            EXPECT_EQ(r.read(static_cast<LPCSTR>(lock.Get()) + 1, &error, 1), nullptr);
            EXPECT_EQ(error, kNotSupported);
        }
    }
}

// The colour comparison above cannot see this change of depth, because Colors resolves indices
// through the palette at either depth, so the header is checked here.
TEST_F(Readers, AFourBitBitmapIsReadAtEightBits)
{
    ImageDescriptor source = Picture(4);
    const std::string name = Windows("four.bmp");
    ASSERT_EQ(SaveImage(ImageFormat::Bmp, ImageTarget::File(name.c_str()), &source, 1, 0), kOk);
    const kernel::GlobalMemory dib(ReadBMP(name.c_str(), nullptr, 0)); // no error pointer
    ASSERT_NE(dib.Get(), nullptr);
    const kernel::GlobalLockGuard lock(dib.Get());
    EXPECT_EQ(lock.As<BITMAPINFOHEADER>()->biBitCount, 8);
    FreeImage(&source);
}

TEST_F(Readers, TheGifTransparentColourIsReportedOnlyWhenThereIsOne)
{
    ImageDescriptor source = Picture(8);
    // Both rounds pass the same index, 255, and the options differ in bit 2 alone (10 is 8 + 2),
    // so that bit decides whether a transparent colour is written. The reported value 0x010000FF
    // has the form of PALETTEINDEX(255); -1 stands for none.
    for (const auto& [options, want] : { std::pair { 10, 0x01000000 | 255 }, std::pair { 8, -1 } }) {
        SCOPED_TRACE(options);
        BYTE* file = nullptr;
        ASSERT_EQ(SaveImage(ImageFormat::Gif, ImageTarget::Memory(&file), &source, options, 255), kOk);
        // SaveImage gives back a pointer, so the handle is looked up from it for the guard to
        // free.
        const kernel::GlobalMemory block(GlobalHandle(file));
        // 7 is neither expected answer, so the reader has to write -1 itself when there is no
        // transparent colour.
        int transparent = 7;
        int error = 1;
        const kernel::GlobalMemory dib(ReadGIF(reinterpret_cast<LPCSTR>(file), &error, &transparent, 1));
        EXPECT_EQ(error, kOk);
        EXPECT_EQ(transparent, want);
    }
    FreeImage(&source);
}

TEST_F(Readers, WhatCannotBeReadGivesItsCodeAndNoImage)
{
    int error = 0;
    // No such file exists, yet the answer is kNotSupported and not kCannotOpenFile: the format is
    // refused whatever the path names.
    EXPECT_EQ(ReadBIF(Windows("any.bif").c_str(), &error, 0), nullptr);
    EXPECT_EQ(error, kNotSupported);
    EXPECT_EQ(ReadPNG(Windows("missing.png").c_str(), &error, 0), nullptr);
    EXPECT_EQ(error, kCannotOpenFile);
    // Three bytes: the bitmap signature and one more, far short of the 14-byte file header. The
    // file opens, so the code is the format's own and not that of a missing file.
    WriteText("cut.bmp", "BM\x10");
    EXPECT_EQ(ReadBMP(Windows("cut.bmp").c_str(), &error, 0), nullptr);
    EXPECT_EQ(error, kUnreadableBmp);
    // The bytes are in the vector's own storage, which GlobalAlloc did not hand out, so the
    // pointer starts no global block.
    const std::vector<char> stack(64);
    EXPECT_EQ(ReadJPEG(stack.data(), &error, 1), nullptr);
    EXPECT_EQ(error, kNotSupported);
}

TEST_F(Readers, EachAllocationFailingInTurnGivesACodeAndLeaksNothing)
{
    ImageDescriptor source = Picture(8);
    const std::string name = Windows("fail.png");
    ASSERT_EQ(SaveImage(ImageFormat::Png, ImageTarget::File(name.c_str()), &source, 0, 0), kOk);
    FreeImage(&source);
    // The callback tells the loop whether the read got through: true with an image, false when it
    // was refused. A refused read has to say kNoMemory, whichever allocation was the one to fail.
    const int failures = testkit::ForEachFailure(kernel::Fault::GlobalAlloc, [&] {
        int error = 1;
        const kernel::GlobalMemory dib(ReadPNG(name.c_str(), &error, 0));
        if (dib) {
            EXPECT_EQ(error, kOk);
            return true;
        }
        EXPECT_EQ(error, kNoMemory);
        return false;
    });
    // More than one failure shows that allocations after the first were reached as well.
    EXPECT_GT(failures, 1);
}

TEST_F(Readers, AReadPutsTheCursorBack)
{
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    // Sets a known cursor first, so that GetCursor has something definite to be compared with
    // after each read.
    SetCursor(arrow);
    ImageDescriptor source = Picture(8);
    const std::string name = Windows("cursor.bmp");
    ASSERT_EQ(SaveImage(ImageFormat::Bmp, ImageTarget::File(name.c_str()), &source, 0, 0), kOk);
    FreeImage(&source);
    const kernel::GlobalMemory dib(ReadBMP(name.c_str(), nullptr, 0));
    EXPECT_EQ(GetCursor(), arrow);
    // The refused read has to leave the arrow in place just as the successful one does.
    EXPECT_EQ(ReadBIF(name.c_str(), nullptr, 0), nullptr);
    EXPECT_EQ(GetCursor(), arrow);
}

TEST(WaitCursor, NestedShowsPutTheArrowBack)
{
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    const HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    SetCursor(arrow);
    {
        // The inner blocks decide when each object is destroyed, and with it when its cursor is
        // put back: the inner one returns to the wait cursor, the outer one to the arrow.
        const jvimage32::WaitCursor outer;
        {
            const jvimage32::WaitCursor inner;
            EXPECT_EQ(GetCursor(), wait);
        }
        EXPECT_EQ(GetCursor(), wait); // the outer show is still on
    }
    EXPECT_EQ(GetCursor(), arrow); // not the wait cursor the inner show replaced
}

} // namespace
