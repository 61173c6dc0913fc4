// jvimage32's writers: every format to files and, where it has them, to blocks sized to the file;
// the option rules as one table; the caller's DIB read only, unlocked after every writer, also
// when it fails or an allocation fails; what cannot be written refused with its code.
#include <jvimage32/ImageFiles.h>
#include <jvimage32/ImageFilters.h>

#include <imagingkit/ImageFiles.h>
#include <pravane/kernel/Faults.h>
#include <pravane/kernel/Guards.h>
#include <testkit/FaultLoop.h>
#include <testkit/FileBytes.h>
#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace imagingkit;

using Writer = int (*)(HGLOBAL, LPVOID, int, int, int);

// A packed DIB of `bits` in a movable block, unlocked.
kernel::GlobalMemory Dib(int bits)
{
    ImageDescriptor image;
    // The picture is 13 by 5, so no depth fills its rows evenly: 39 bytes are stored as 40 at 24
    // bits, 13 as 16 at 8 bits, 7 as 8 at 4 bits and 2 as 4 at 1 bit.
    AllocatePackedDibImage(&image, 13, 5, bits);
    const size_t stride = RowBytes(13, bits);
    // The pattern runs on through the row padding, so padding bytes are not zero: at 24 bits byte
    // 39 is 39 / 3 * 17 = 221. As 17 is 0x11, a byte below 256 holds the same 4-bit index twice;
    // at 4 bits the 40 bytes use indices 0 to 13.
    for (size_t i = 0; i < stride * 5; ++i)
        image.pixels[i] = static_cast<BYTE>(i / 3 * 17);
    // The detached handle passes to the returned guard, so a test frees the picture by letting the
    // guard go.
    return kernel::GlobalMemory(DetachPackedDib(&image));
}

std::vector<std::byte> BytesOf(HGLOBAL block)
{
    // The bytes are copied before this guard unlocks the block, so the lock count is back where it
    // was when a test checks it next.
    const kernel::GlobalLockGuard lock(block);
    const auto* first = static_cast<const std::byte*>(lock.Get());
    // The whole block is taken, so comparing two results covers header, colour table, pixels and
    // row padding alike.
    return { first, first + GlobalSize(block) };
}

// The same picture as a top-down DIB, which no writer can see in place.
kernel::GlobalMemory TopDownTwin(HGLOBAL dib)
{
    const std::vector<std::byte> bytes = BytesOf(dib);
    BITMAPINFOHEADER header {};
    std::memcpy(&header, bytes.data(), sizeof header);
    const size_t stride = RowBytes(header.biWidth, header.biBitCount);
    const size_t height = static_cast<size_t>(header.biHeight);
    // Header and colour table are whatever precedes the pixels, so this holds for any table
    // length, but only while the block ends right after its last row.
    const size_t front = bytes.size() - stride * height;
    kernel::GlobalMemory twin(GlobalAlloc(GMEM_MOVEABLE, bytes.size()));
    const kernel::GlobalLockGuard lock(twin.Get());
    auto* to = static_cast<std::byte*>(lock.Get());
    std::memcpy(to, bytes.data(), front);
    // The height turns negative only now, because the row count above was taken from the positive
    // one. A negative height is what marks a DIB as top-down.
    header.biHeight = -header.biHeight;
    std::memcpy(to, &header, sizeof header);
    // Rows swap places with their padding: of 5 rows, row 0 of the twin is row 4 of the source.
    // The picture stays the same while its bytes differ.
    for (size_t y = 0; y < height; ++y)
        std::memcpy(to + front + y * stride, bytes.data() + front + (height - 1 - y) * stride, stride);
    return twin;
}

// A DIB of `bits` whose table holds its first `entries` colours while its pixels use more.
kernel::GlobalMemory ShortTable(int bits, DWORD entries)
{
    const kernel::GlobalMemory whole = Dib(bits);
    std::vector<std::byte> bytes = BytesOf(whole.Get());
    const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(sizeof(BITMAPINFOHEADER) + entries * 4);
    // Dib's table is taken to hold 1 << bits entries of 4 bytes. For 8 bits and 16 entries the
    // last 240 go, 960 bytes, and the pixels move up to follow the short table.
    bytes.erase(first, first + static_cast<std::ptrdiff_t>(((DWORD { 1 } << bits) - entries) * 4));
    // The header must name the new count, since a zero biClrUsed stands for a full table and would
    // place the pixels 960 bytes too far on in the 8-bit case.
    reinterpret_cast<BITMAPINFOHEADER*>(bytes.data())->biClrUsed = entries;
    kernel::GlobalMemory dib(GlobalAlloc(GMEM_MOVEABLE, bytes.size()));
    const kernel::GlobalLockGuard lock(dib.Get());
    std::memcpy(lock.Get(), bytes.data(), bytes.size());
    return dib;
}

// The DIB with the bytes that pad its 24-bit rows to 4 made zero.
kernel::GlobalMemory ZeroPadded(kernel::GlobalMemory dib)
{
    {
        const kernel::GlobalLockGuard lock(dib.Get());
        const auto* header = lock.As<BITMAPINFOHEADER>();
        // Of each 40-byte row 39 bytes are pixels, so one byte is cleared. The rows start right
        // behind the header because this 24-bit DIB carries no table.
        const size_t used = static_cast<size_t>(header->biWidth) * 3;
        const size_t stride = RowBytes(header->biWidth, 24);
        auto* rows = static_cast<BYTE*>(lock.Get()) + sizeof(BITMAPINFOHEADER);
        for (LONG y = 0; y < header->biHeight; ++y)
            std::memset(rows + stride * static_cast<size_t>(y) + used, 0, stride - used);
    }
    return dib;
}

// One writer with the format that CodecFor and ReadImageInformation need to name, find and check
// its file.
struct WriterCase {
    const char* name;
    Writer write;
    ImageFormat format;
};

// The tests that loop over this table cover a new writer as soon as it has a row here. WriteBIF
// stays out because it is expected to refuse.
const WriterCase kWriters[] = {
    { "BMP", WriteBMP, ImageFormat::Bmp },
    { "GIF", WriteGIF, ImageFormat::Gif },
    { "JPEG", WriteJPEG, ImageFormat::Jpeg },
    { "PCX", WritePCX, ImageFormat::Pcx },
    { "PNG", WritePNG, ImageFormat::Png },
    { "TARGA", WriteTARGA, ImageFormat::Targa },
    { "TIFF", WriteTIFF, ImageFormat::Tiff },
};

class Writers : public testkit::TempFolderTest {
protected:
    // The file the writer makes of the DIB: in memory where the format has the form.
    std::vector<std::byte> Written(const WriterCase& w, HGLOBAL dib, int options)
    {
        // The last argument of a writer picks the form: with 1 the second argument is the address
        // of a pointer that receives the file, with 0 it is a file name.
        if (CodecFor(w.format).MemoryForms()) {
            BYTE* file = nullptr;
            EXPECT_EQ(w.write(dib, &file, options, 75, 1), kOk);
            // The writer hands back a pointer, and GlobalHandle finds the block to own and free. A
            // writer that left the pointer null gives an empty result, which callers must test
            // for.
            const kernel::GlobalMemory block(file ? GlobalHandle(file) : nullptr);
            return block ? BytesOf(block.Get()) : std::vector<std::byte> {};
        }
        const std::string name = "written." + std::string(CodecFor(w.format).Extensions()[0]);
        // The checks here are EXPECT, as ASSERT cannot be used in a function that returns a value.
        // The temporary name lives until the call is over, and the same file name serves every
        // call, so the file is read back before the next write.
        EXPECT_EQ(w.write(dib, const_cast<char*>(Windows(name).c_str()), options, 75, 0), kOk);
        return testkit::ReadWhole<std::vector<std::byte>>(Posix(name));
    }
};

TEST_F(Writers, EveryWriterLeavesTheDibAsItWasAndUnlocked)
{
    for (const WriterCase& w : kWriters) {
        for (int bits : { 1, 4, 8, 24 }) {
            SCOPED_TRACE(testing::Message() << w.name << ' ' << bits << " bits");
            const kernel::GlobalMemory dib = Dib(bits);
            // The snapshot is taken before the first write and serves the file form; a changed
            // padding byte would show as well as a changed pixel.
            const std::vector<std::byte> before = BytesOf(dib.Get());
            const std::string name
                = Windows(std::string("out.") + std::string(CodecFor(w.format).Extensions()[0]));
            const int code = w.write(dib.Get(), const_cast<char*>(name.c_str()), 0, 90, 0);
            EXPECT_EQ(code, kOk);
            EXPECT_EQ(BytesOf(dib.Get()), before);
            EXPECT_EQ(GlobalFlags(dib.Get()) & GMEM_LOCKCOUNT, 0u);
            // A failed write skips only this writer and depth; an ASSERT would end the test for
            // all that follow.
            if (code != kOk)
                continue;
            ImageInformation info;
            ASSERT_EQ(ReadImageInformation(w.format, ImageSource::File(name.c_str()), &info), kOk);
            EXPECT_EQ(info.width, 13);

            // Starts null so that a refused memory write can be seen to have left the pointer
            // alone.
            BYTE* file = nullptr;
            const int toMemory = w.write(dib.Get(), &file, 0, 90, 1);
            if (!CodecFor(w.format).MemoryForms()) {
                EXPECT_EQ(toMemory, kNotSupported);
                EXPECT_EQ(file, nullptr);
                continue;
            }
            ASSERT_EQ(toMemory, kOk);
            // The block belongs to the caller from here on, and the guard frees it even when the
            // next assertion leaves the test.
            const kernel::GlobalMemory block(GlobalHandle(file));
            ASSERT_NE(block.Get(), nullptr);
            EXPECT_EQ(ReadImageInformation(w.format, ImageSource::Memory(file), &info), kOk);
        }
    }
}

// Writers see a DIB in the kit's own form where it lies and copy any other first: both give the
// same file for the same picture, also when the DIB's table is shorter than the indices used.
TEST_F(Writers, ADibSeenInPlaceGivesTheFileItsCopyGives)
{
    struct Picture {
        const char* name;
        kernel::GlobalMemory dib;
    };
    // The vector owns the blocks for the whole test; the loops below only borrow their handles.
    std::vector<Picture> pictures;
    for (int bits : { 1, 4, 8, 24 })
        pictures.push_back({ "whole table, rows padded with pixels", Dib(bits) });
    pictures.push_back({ "rows padded with zeros", ZeroPadded(Dib(24)) });
    // The 8-bit pixels use indices such as 17 and 255, past a table of 16, and the 4-bit ones go
    // up to 13, past a table of 3. Both paths must treat such indices alike.
    pictures.push_back({ "short table", ShortTable(8, 16) });
    pictures.push_back({ "short table", ShortTable(4, 3) });
    for (const WriterCase& w : kWriters) {
        for (const Picture& picture : pictures) {
            const HGLOBAL dib = picture.dib.Get();
            BITMAPINFOHEADER header {};
            std::memcpy(&header, BytesOf(dib).data(), sizeof header);
            SCOPED_TRACE(
                testing::Message() << w.name << ' ' << header.biBitCount << " bits, " << picture.name);
            const kernel::GlobalMemory twin = TopDownTwin(dib);
            // Run lengths (option 1) are the other path of the formats that store rows as they are.
            const bool runLengths = w.format == ImageFormat::Bmp || w.format == ImageFormat::Targa;
            // Formats without the run-length path go through option 0 twice, which repeats the
            // same check.
            for (int options : { 0, runLengths ? 1 : 0 }) {
                const std::vector<std::byte> written = Written(w, dib, options);
                // Two failed writes would both be empty and compare equal, so an empty file has to
                // fail by itself.
                EXPECT_FALSE(written.empty()) << "options " << options;
                EXPECT_EQ(written, Written(w, twin.Get(), options)) << "options " << options;
                EXPECT_EQ(GlobalFlags(dib) & GMEM_LOCKCOUNT, 0u);
            }
        }
    }
}

TEST_F(Writers, OptionsOutOfRangeAndTheDepthRulesFollowTheTable)
{
    struct Case {
        Writer write;
        ImageFormat format;
        int bits, options;
        const char* compression;
    };
    // An option a format does not know still writes a file, in a plain form: BMP 2 gives "none",
    // PNG 11 plain deflate, JPEG 3 baseline and TARGA 5 "none". For TIFF the depth counts too: 8
    // bits gives PackBits for options 0 and 4, while 24 bits gives LZW for 3.
    const Case kCases[] = {
        { WriteBMP, ImageFormat::Bmp, 8, 1, "RLE8" },
        { WriteBMP, ImageFormat::Bmp, 8, 2, "none" },
        { WriteBMP, ImageFormat::Bmp, 4, 1, "RLE4" },
        { WritePNG, ImageFormat::Png, 8, 10, "deflate, interlaced" },
        { WritePNG, ImageFormat::Png, 8, 11, "deflate" },
        { WriteJPEG, ImageFormat::Jpeg, 24, 1, "progressive" },
        { WriteJPEG, ImageFormat::Jpeg, 24, 3, "baseline" },
        { WriteTIFF, ImageFormat::Tiff, 24, 1, "none" },
        { WriteTIFF, ImageFormat::Tiff, 24, 3, "LZW" },
        { WriteTIFF, ImageFormat::Tiff, 8, 0, "PackBits" },
        { WriteTIFF, ImageFormat::Tiff, 8, 4, "PackBits" },
        { WriteTARGA, ImageFormat::Targa, 8, 1, "run lengths" },
        { WriteTARGA, ImageFormat::Targa, 8, 5, "none" },
        { WriteGIF, ImageFormat::Gif, 4, 1, "LZW, interlaced" },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message()
            << CodecFor(c.format).Name() << ' ' << c.bits << " bits, options " << c.options);
        const kernel::GlobalMemory dib = Dib(c.bits);
        const std::string name
            = Windows(std::string("rule.") + std::string(CodecFor(c.format).Extensions()[0]));
        // The quality argument is 0 throughout, so the JPEG rows also show that a quality of 0 is
        // accepted.
        ASSERT_EQ(c.write(dib.Get(), const_cast<char*>(name.c_str()), c.options, 0, 0), kOk);
        ImageInformation info;
        ASSERT_EQ(ReadImageInformation(c.format, ImageSource::File(name.c_str()), &info), kOk);
        EXPECT_EQ(info.compression, c.compression);
    }
}

// The colours of every pixel of a packed DIB, through the kit's copy.
std::vector<uint32_t> ColorsOf(HGLOBAL dib)
{
    const kernel::GlobalLockGuard lock(dib);
    ImageDescriptor image;
    // The copy brings the DIB into the form the loops below count on, with a positive height; a
    // negative one would give no colours at all.
    EXPECT_EQ(CopyDibImage(lock.Get(), &image), kOk);
    std::vector<uint32_t> colors;
    const BITMAPINFOHEADER& header = *image.header;
    for (LONG y = 0; y < header.biHeight; ++y) {
        const BYTE* row = image.pixels + RowBytes(header.biWidth, header.biBitCount) * static_cast<size_t>(y);
        for (LONG x = 0; x < header.biWidth; ++x) {
            // Depths other than 8 are read as 24 bits, so the helper fits only these two. The
            // stored bytes are blue, green, red, the order of RGBQUAD's first three fields.
            const RGBQUAD q = header.biBitCount == 8
                ? image.palette[row[x]]
                : RGBQUAD { row[x * 3], row[x * 3 + 1], row[x * 3 + 2], 0 };
            // Packed as 0x00RRGGBB without the reserved byte. In Dib(24) the first pixel of the
            // second stored row has the bytes 221, 221, 238 and becomes 0xEEDDDD.
            colors.push_back(uint32_t { q.rgbRed } << 16 | uint32_t { q.rgbGreen } << 8 | q.rgbBlue);
        }
    }
    // Comes last because header, palette and pixels are all read through the image until here.
    FreeImage(&image);
    return colors;
}

TEST_F(Writers, TrueColourPicturesAreQuantisedForTheIndexedFormats)
{
    // Fewer than 256 colours: the 8-bit file holds every one exactly.
    const kernel::GlobalMemory dib = Dib(24);
    // The picture has 13 * 5 = 65 pixels, hence at most 65 colours, so a table of 256 can hold
    // them without loss.
    const std::vector<uint32_t> colors = ColorsOf(dib.Get());
    struct Case {
        Writer write;
        HGLOBAL (*read)(LPCSTR, int*);
        const char* extension;
    };
    // The lambdas capture nothing and so convert to plain function pointers, which gives the two
    // readers one signature.
    const Case kCases[] = {
        { WriteGIF, [](LPCSTR name, int* error) { return ReadGIF(name, error, nullptr, 0); }, "gif" },
        { WritePCX, [](LPCSTR name, int* error) { return ReadPCX(name, error, 0); }, "pcx" },
    };
    for (const auto& [write, read, extension] : kCases) {
        SCOPED_TRACE(extension);
        const std::string name = Windows(std::string("deep.") + extension);
        ASSERT_EQ(write(dib.Get(), const_cast<char*>(name.c_str()), 0, 0, 0), kOk);
        int error = 1;
        const kernel::GlobalMemory back(read(name.c_str(), &error));
        ASSERT_EQ(error, kOk);
        {
            const kernel::GlobalLockGuard lock(back.Get());
            EXPECT_EQ(lock.As<BITMAPINFOHEADER>()->biBitCount, 8);
        }
        // Colours are compared pixel by pixel rather than as indices, since the quantiser may
        // order its table as it likes.
        EXPECT_EQ(ColorsOf(back.Get()), colors);
    }
}

TEST_F(Writers, EachAllocationFailingInTurnGivesACodeAndLeavesTheDib)
{
    // The 24-bit GIF adds the allocations of quantising to those of a plain write, and the 24-bit
    // BMP is written without needing a table.
    for (const auto& [write, bits] : { std::pair<Writer, int> { WriteGIF, 4 },
             std::pair<Writer, int> { WriteBMP, 24 }, std::pair<Writer, int> { WriteGIF, 24 } }) {
        const kernel::GlobalMemory dib = Dib(bits);
        const std::vector<std::byte> before = BytesOf(dib.Get());
        SCOPED_TRACE(testing::Message() << bits << " bits");
        testkit::ForEachFailure(kernel::Fault::GlobalAlloc,
            [&] {
                BYTE* file = nullptr;
                const int code = write(dib.Get(), &file, 0, 0, 1);
                // True reports that the write got through despite the fault setting, false that it
                // failed. The finished file is freed here because no guard holds it.
                if (code == kOk) {
                    GlobalFree(GlobalHandle(file));
                    return true;
                }
                // Whichever allocation fails, the caller sees the same code and no half-made
                // block.
                EXPECT_EQ(code, kNoMemory);
                EXPECT_EQ(file, nullptr);
                return false;
            },
            { .afterEach = [&] {
                // BytesOf only locks the block and copies it into a vector, so the check makes no
                // GlobalAlloc call of its own.
                EXPECT_EQ(BytesOf(dib.Get()), before);
                EXPECT_EQ(GlobalFlags(dib.Get()) & GMEM_LOCKCOUNT, 0u);
            } });
    }
}

TEST_F(Writers, WhatCannotBeWrittenGivesItsCode)
{
    const kernel::GlobalMemory dib = Dib(8);
    const std::string name = Windows("x.bif");
    EXPECT_EQ(WriteBIF(dib.Get(), const_cast<char*>(name.c_str()), 0, 0, 0), kNotSupported);
    EXPECT_EQ(WriteBMP(nullptr, const_cast<char*>(name.c_str()), 0, 0, 0), kCannotLock);
    // A DIB whose header lies about its colours is refused, not read past its block.
    {
        // The guard's scope ends before the write, otherwise the test's own lock would show in the
        // lock count checked at the end.
        const kernel::GlobalLockGuard lock(dib.Get());
        // An 8-bit table has at most 256 entries. 300 would take 1200 bytes, which with the
        // 40-byte header is 1240, more than the whole block of 40 + 1024 + 80 = 1144.
        lock.As<BITMAPINFOHEADER>()->biClrUsed = 300;
    }
    EXPECT_EQ(WritePNG(dib.Get(), const_cast<char*>(name.c_str()), 0, 0, 0), kInvalidData);
    EXPECT_EQ(GlobalFlags(dib.Get()) & GMEM_LOCKCOUNT, 0u);
}

} // namespace

TEST_F(Writers, AFourBitTargaPictureIsSharpenedAsSharpenImageDoes)
{
    const kernel::GlobalMemory dib = Dib(4);
    const std::string name = Windows("sharp.tga");
    ASSERT_EQ(WriteTARGA(dib.Get(), const_cast<char*>(name.c_str()), 0, 0, 0), kOk);
    int error = 1;
    const kernel::GlobalMemory written(ReadTARGA(name.c_str(), &error, 0));
    ASSERT_EQ(error, kOk);
    // Sharpens the caller's DIB after the write, so the comparison also relies on WriteTARGA
    // having left it unchanged.
    const kernel::GlobalMemory sharpened(SharpenImage(dib.Get(), &error));
    ASSERT_EQ(error, kOk);
    // Whole blocks are compared, so header, table and padding must agree as well as the pixels.
    EXPECT_EQ(BytesOf(written.Get()), BytesOf(sharpened.Get()));
}
