// DDib and DMf: reading picture files, drawing with and without a mask, blank images and
// thumbnail copies, and the metafile's transformation settings.
#include "DibSpy.h"
#include "MediaTestSupport.h"

#include <testkit/PixelCanvas.h>

#include <win32/GdiEnhMetafiles.h>

namespace {

using medialibtest::DrawDibSpy;
using medialibtest::MediaLibTest;

// Checks DDib and DMf by giving them small generated pictures, often by setting m_hImage, m_hMask
// or m_hMF directly, and then looking at the handles, at pixels drawn on a PixelCanvas or at the
// draw calls a spy recorded. The canvas starts in magenta, a colour the pictures lack, so a pixel
// still magenta was left transparent. Suites that need files or documents build on MediaLibTest;
// the others are plain tests without a scratch folder.
class Pictures : public MediaLibTest {
protected:
    // Reads the picture file with ReadPicture(kind); the file's position afterwards.
    UINT Read(DDib& dib, const std::string& path, UINT kind, DWORD* position = nullptr)
    {
        CFile file;
        EXPECT_TRUE(file.Open(path.c_str(), CFile::modeRead));
        const UINT read = dib.ReadPicture(file, kind);
        if (position)
            *position = file.GetPosition();
        return read;
    }
};

TEST_F(Pictures, ReadPictureFindsTheReader)
{
    // At 8 x 6 the centre covers x 2 to 5 and y 1 to 3, so pixel (3, 3) below is centre and both
    // (0, 0) and (7, 5) are frame.
    const kernel::GlobalMemory picture(medialibtest::MakeFramedDib(8, 6));
    const std::string bmp = WritePicture("pic.bmp", picture.Get(), false);
    const std::string gif = WritePicture("pic.gif", picture.Get(), true, 5);
    const std::string pcx = Posix("pic.pcx");
    ASSERT_EQ(WritePCX(picture.Get(), const_cast<char*>(pcx.c_str()), 0, 0, 0), 0);

    DDib dib;
    DWORD position = 0;
    EXPECT_EQ(Read(dib, bmp, 0, &position), UINT(DDIB_KIND_DIB));
    EXPECT_EQ(dib.m_hMask, nullptr);
    EXPECT_EQ(dib.GetSize(), CSize(8, 6));

    EXPECT_EQ(Read(dib, gif, 0, &position), UINT(DDIB_KIND_GIF));
    ASSERT_NE(dib.m_hMask, nullptr);
    EXPECT_EQ(position, testkit::ReadWhole<medialibtest::Bytes>(gif).size()); // the GIF reader takes the rest
    // The mask marks the frame, the picture's colour 5, as transparent.
    testkit::PixelCanvas canvas(8, 6, 0xFF00FF);
    EXPECT_TRUE(dib.Draw(CDC::FromHandle(canvas.dc()), 0, 0, 8, 6, -1, 3));
    EXPECT_EQ(canvas.Pixel(0, 0), 0xFF00FFu);
    EXPECT_EQ(canvas.Pixel(7, 5), 0xFF00FFu);
    EXPECT_EQ(canvas.Pixel(3, 3), 0x00FF00u);

    EXPECT_EQ(Read(dib, pcx, 0), UINT(DDIB_KIND_PCX));
    // One kind tries that reader alone; a failure leaves the file where it was and nothing held.
    EXPECT_EQ(Read(dib, bmp, DDIB_KIND_PCX, &position), 0u);
    EXPECT_EQ(position, 0u);
    // The PCX read just before had left an image here, so null shows that a failed read also drops
    // the earlier picture.
    EXPECT_EQ(dib.m_hImage, nullptr);
    EXPECT_EQ(Read(dib, pcx, DDIB_KIND_PCX), UINT(DDIB_KIND_PCX));
    EXPECT_EQ(Read(dib, gif, DDIB_KIND_DIB), 0u);

    medialibtest::WriteBytes(Posix("junk"), { 'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c' });
    EXPECT_EQ(Read(dib, Posix("junk"), 0), 0u);
    EXPECT_EQ(dib.m_hImage, nullptr);
    EXPECT_EQ(dib.m_hMask, nullptr);
}

// The opaque draw is one SRCCOPY; the masked one the mask with SRCAND, then the picture with
// SRCPAINT, both in the caller's mode at the caller's place.
TEST_F(Pictures, DrawGoesThroughTheMaskOnlyWhenThereIsOne)
{
    DDib dib;
    dib.m_hImage = medialibtest::MakeFramedDib(8, 6);
    testkit::PixelCanvas canvas(20, 20);
    {
        DrawDibSpy spy;
        EXPECT_TRUE(dib.Draw(CDC::FromHandle(canvas.dc()), 2, 3, 16, 12, -1, 3));
        ASSERT_EQ(spy.Calls().size(), 1u);
        EXPECT_EQ(spy.Calls()[0].rop, DWORD(SRCCOPY));
        EXPECT_EQ(spy.Calls()[0].mode, 3);
        EXPECT_EQ(spy.Calls()[0].cx, 16);
    }
    // The colour has the form of Windows' PALETTEINDEX, with 1 in the top byte: it names table
    // entry 5, the frame's index, and not an RGB value.
    dib.m_hMask = DIB_CreateMask(dib.m_hImage, 0x01000005, DIB_MASK_COLORVALUE);
    ASSERT_NE(dib.m_hMask, nullptr);
    canvas.Clear(0xFF00FF);
    // A fresh spy, as the first ended with its block; the two calls counted below are the masked
    // draw's alone.
    DrawDibSpy spy;
    EXPECT_TRUE(dib.Draw(CDC::FromHandle(canvas.dc()), 2, 3, 16, 12, 256, 3));
    ASSERT_EQ(spy.Calls().size(), 2u);
    EXPECT_EQ(spy.Calls()[0].dib, dib.m_hMask);
    // The order matters. SRCAND keeps the background where the mask is white and blackens the
    // rest, and SRCPAINT then ORs the picture into the black. The other way round, the AND would
    // wipe out the picture just drawn.
    EXPECT_EQ(spy.Calls()[0].rop, DWORD(SRCAND));
    EXPECT_EQ(spy.Calls()[1].rop, DWORD(SRCPAINT));
    EXPECT_NE(spy.Calls()[1].dib, dib.m_hMask);
    for (const auto& call : spy.Calls()) {
        EXPECT_EQ(call.mode, 3);
        EXPECT_EQ(std::make_tuple(call.x, call.y, call.cx, call.cy), std::make_tuple(2, 3, 16, 12));
    }
    EXPECT_EQ(canvas.Pixel(2, 3), 0xFF00FFu); // the frame lets the background through
    // The 8 x 6 picture is drawn at twice its size from (2, 3), so this is source pixel ((10 - 2)
    // / 2, (9 - 3) / 2) = (4, 3), in the centre.
    EXPECT_EQ(canvas.Pixel(10, 9), 0x00FF00u);
    EXPECT_EQ(canvas.Pixel(1, 1), 0xFF00FFu);
}

TEST(PictureBlank, TableHoldsEveryIndexThePixelsUse)
{
    struct Case {
        int colours, flag;
        WORD bits;
        DWORD clrUsed;
    };
    // The depth is the smallest of 1, 4 and 8 bits that holds the colours, and 0 colours means 24
    // bits without a table. A full table is recorded as biClrUsed 0, the header's convention for
    // all entries; a partial one keeps its count, so 5 colours give 4 bits and 5. With flag 1 the
    // count is 1 while the depth stays 8.
    constexpr Case kCases[] = {
        { 256, 0, 8, 0 }, // what thumbnails use: the whole table, entry 0 black
        { 0, 0, 24, 0 },
        { 2, 0, 1, 0 },
        { 16, 0, 4, 0 },
        { 5, 0, 4, 5 },
        { 100, 0, 8, 100 },
        { 256, 1, 8, 1 },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.colours << " colours, flag " << c.flag);
        DDib dib;
        ASSERT_TRUE(dib.CreateBlank(7, 5, c.colours, c.flag));
        BITMAPINFOHEADER header {};
        ASSERT_TRUE(GetDIBInfo(dib.m_hImage, &header));
        EXPECT_EQ(header.biBitCount, c.bits);
        EXPECT_EQ(header.biClrUsed, c.clrUsed);
        EXPECT_EQ(dib.GetSize(), CSize(7, 5));
    }
    DDib dib;
    // An empty size is refused and leaves no image behind.
    EXPECT_FALSE(dib.CreateBlank(0, 0, 256, 0));
    EXPECT_EQ(dib.m_hImage, nullptr);
}

// A thumbnail copy masks the colour of the palette entry the image names, or the colour given.
TEST(PictureIcon, MaskOfTheBackgroundColour)
{
    DDib drawing;
    ASSERT_TRUE(drawing.CreateBlank(4, 4, 256, 0));
    {
        // The DC lives only in this block, so the drawing is finished before MakeIcon reads the
        // image. The white square covers pixels 1 and 2 each way and leaves a black border one
        // pixel wide.
        DDibDC dc(drawing.m_hImage);
        ASSERT_NE(dc.GetSafeHdc(), nullptr);
        dc.FillSolidRect(1, 1, 2, 2, RGB(255, 255, 255));
    }
    DDib icon;
    // With -1 the image's own background entry is masked, here black, so the border vanishes and
    // the square stays. The explicit white further down turns this round.
    ASSERT_EQ(drawing.MakeIcon(icon, static_cast<COLORREF>(-1)), 1);
    testkit::PixelCanvas canvas(4, 4, 0xFF00FF);
    ASSERT_TRUE(icon.Draw(CDC::FromHandle(canvas.dc()), 0, 0, 4, 4, -1, 3));
    EXPECT_EQ(canvas.Pixel(0, 0), 0xFF00FFu);
    EXPECT_EQ(canvas.Pixel(1, 1), 0xFFFFFFu);

    ASSERT_EQ(drawing.MakeIcon(icon, RGB(255, 255, 255)), 1);
    canvas.Clear(0xFF00FF);
    ASSERT_TRUE(icon.Draw(CDC::FromHandle(canvas.dc()), 0, 0, 4, 4, -1, 3));
    EXPECT_EQ(canvas.Pixel(0, 0), 0x000000u);
    EXPECT_EQ(canvas.Pixel(1, 1), 0xFF00FFu);

    DDib empty;
    // The icon still holds the previous copy at this point; a source without an image must clear
    // both of its handles as well as answer 0.
    EXPECT_EQ(empty.MakeIcon(icon, static_cast<COLORREF>(-1)), 0);
    EXPECT_EQ(icon.m_hImage, nullptr);
    EXPECT_EQ(icon.m_hMask, nullptr);
}

TEST(PictureCopies, CopyFromDuplicatesBothBlocks)
{
    DDib dib;
    dib.m_hImage = medialibtest::MakeFramedDib(3, 3);
    dib.m_hMask = DIB_CreateMask(dib.m_hImage, 0x01000005, DIB_MASK_COLORVALUE);
    DDib copy;
    copy.CopyFrom(dib);
    // Different handles show that the blocks were duplicated and not shared between the two
    // objects.
    EXPECT_NE(copy.m_hImage, dib.m_hImage);
    EXPECT_NE(copy.m_hMask, dib.m_hMask);
    EXPECT_EQ(GlobalSize(copy.m_hImage), GlobalSize(dib.m_hImage));
    DDib none;
    DDib noneCopy;
    noneCopy.CopyFrom(none);
    EXPECT_EQ(noneCopy.m_hImage, nullptr);
    EXPECT_EQ(noneCopy.m_hMask, nullptr);
}

TEST_F(Pictures, WriteGifOfNothingWritesNothing)
{
    DDib dib;
    CFile file;
    ASSERT_TRUE(file.Open(Posix("out.gif").c_str(), CFile::modeCreate | CFile::modeWrite));
    EXPECT_EQ(dib.WriteGif(file), 0);
    EXPECT_EQ(file.GetLength(), 0u);
}

class Metafiles : public MediaLibTest { };

TEST_F(Metafiles, ImportReportsWhatTheFileHeld)
{
    HMETAFILE wmf = medialibtest::MakeMetafile();
    const std::string placeable = WriteWmfFile("pic.wmf", wmf);
    HFILE plain = _lcreat(Posix("plain.wmf").c_str(), 0);
    // Without a box the file gets no placeable header, which is why Import is expected to report
    // DMF_KIND_WINDOWS for it.
    ASSERT_TRUE(WriteWMF(plain, wmf, nullptr));
    _lclose(plain);
    DMf source;
    // The handle serves both file writers first and then goes to source; the test does not delete
    // it itself.
    source.m_hMF = wmf;
    CFile emfFile;
    ASSERT_TRUE(emfFile.Open(Posix("pic.emf").c_str(), CFile::modeCreate | CFile::modeWrite));
    ASSERT_TRUE(source.Write(emfFile, DMF_KIND_ENHANCED, nullptr));
    // Closed here because the loop below opens the same file again by name.
    emfFile.Close();

    struct Case {
        const char* name;
        int kind;
    };
    const Case kCases[] = { { "pic.wmf", DMF_KIND_PLACEABLE }, { "plain.wmf", DMF_KIND_WINDOWS },
        { "pic.emf", DMF_KIND_ENHANCED } };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CFile file;
        ASSERT_TRUE(file.Open(Posix(c.name).c_str(), CFile::modeRead));
        DMf mf;
        double aspect = -1;
        EXPECT_EQ(mf.Import(file, &aspect), c.kind);
        EXPECT_NE(mf.m_hMF, nullptr);
    }
    CFile junk;
    medialibtest::WriteBytes(Posix("junk"), { 1, 2, 3 });
    ASSERT_TRUE(junk.Open(Posix("junk").c_str(), CFile::modeRead));
    DMf mf;
    EXPECT_EQ(mf.Import(junk, nullptr), 0);
    EXPECT_EQ(mf.m_hMF, nullptr);
}

// A transformation at the quality already reached changes nothing; a first one records it.
TEST_F(Metafiles, TransformOncePerQuality)
{
    DMf mf;
    mf.m_hMF = medialibtest::MakeMetafile();
    mf.Transform(0, 10, nullptr);
    EXPECT_EQ(mf.m_nQuality, 10);
    // An unchanged handle after the second call shows that the metafile was not rebuilt.
    const HMETAFILE transformed = mf.m_hMF;
    const int peculiarity = mf.m_nPeculiarity;
    EXPECT_NE(peculiarity, -1);
    mf.Transform(0, 10, nullptr);
    EXPECT_EQ(mf.m_hMF, transformed);
    EXPECT_EQ(mf.m_nPeculiarity, peculiarity);

    DMf copy;
    copy.CopyFrom(mf);
    EXPECT_NE(copy.m_hMF, mf.m_hMF);
    EXPECT_EQ(copy.m_nQuality, 10);
    EXPECT_EQ(copy.m_nPeculiarity, peculiarity);
    // Delete also returns the settings to their empty state, quality 0 and peculiarity -1, so a
    // metafile set later does not pass for one already transformed.
    EXPECT_EQ(copy.Delete(), 1);
    EXPECT_EQ(copy.m_hMF, nullptr);
    EXPECT_EQ(copy.m_nQuality, 0);
    EXPECT_EQ(copy.m_nPeculiarity, -1);
}

TEST_F(Metafiles, BlocksKeepTheSettings)
{
    DMf mf;
    mf.m_hMF = medialibtest::MakeMetafile();
    // Set by hand and not through Transform, so that the 6 read back must have come from the
    // document.
    mf.m_nQuality = 10;
    mf.m_nPeculiarity = 6;
    WriteDocument([&](DRIFF& riff) { EXPECT_TRUE(mf.Save(riff)); });
    DMf read;
    EXPECT_EQ(ReadDocument([&](DRIFF& riff) { return read.Open(riff); }), 1);
    EXPECT_NE(read.m_hMF, nullptr);
    EXPECT_EQ(read.m_nQuality, 10);
    EXPECT_EQ(read.m_nPeculiarity, 6); // already at quality 10: not transformed again

    // A quality block alone, the little-endian value 10, with no metafile beside it. Open must
    // fail and reset the settings, keeping neither this 10 nor the 3s set beforehand. The length
    // is passed because the data contains zero bytes.
    WriteDocument([](DRIFF& riff) { riff.MakeBlock("MfQu", "\x0A\0\0\0", 4); });
    DMf none;
    none.m_nQuality = 3;
    none.m_nPeculiarity = 3;
    EXPECT_EQ(ReadDocument([&](DRIFF& riff) { return none.Open(riff); }), 0);
    EXPECT_EQ(none.m_nQuality, 0);
    EXPECT_EQ(none.m_nPeculiarity, -1);
}

TEST(MetafileForms, EnhancedFormKeepsThePicture)
{
    DMf mf;
    mf.m_hMF = medialibtest::MakeMetafile();
    HENHMETAFILE emf = mf.GetEnhanced();
    ASSERT_NE(emf, nullptr);
    DMf other;
    other.SetEnhanced(emf);
    // The caller owns what GetEnhanced returns. Deleting it before the checks shows that
    // SetEnhanced made a metafile of its own.
    DeleteEnhMetaFile(emf);
    ASSERT_NE(other.m_hMF, nullptr);
    // With a null buffer GetMetaFileBitsEx answers the size in bytes, so the two metafiles are
    // compared by length.
    EXPECT_EQ(GetMetaFileBitsEx(other.m_hMF, 0, nullptr), GetMetaFileBitsEx(mf.m_hMF, 0, nullptr));
    // Nothing to take leaves the metafile as it is.
    other.SetEnhanced(nullptr);
    EXPECT_NE(other.m_hMF, nullptr);
    DMf empty;
    EXPECT_EQ(empty.GetEnhanced(), nullptr);
}

} // namespace
