// Thumbnails in item files: pictures smaller than the thumbnail centred at their size, larger
// ones fitted to their proportions, the background transparent.
#include "MediaTestSupport.h"

#include <testkit/PixelCanvas.h>

#include <memory>

namespace {

using medialibtest::MediaLibTest;

constexpr uint32_t kBackground = 0xFF00FF; // in no picture of these tests

class Thumbnails : public MediaLibTest {
protected:
    void TearDown() override
    {
        medialibtest::OutsideThumbnailCheck::Collect(Posix());
        MediaLibTest::TearDown();
    }
    static void TearDownTestSuite() { medialibtest::OutsideThumbnailCheck::Verify(); }

    // The thumbnail of the item's file, drawn through its mask over kBackground.
    std::vector<uint32_t> ThumbnailOf(DLibItem& item, CSize size)
    {
        EXPECT_TRUE(item.WriteItem(size, Windows("item").c_str()));
        CFile file;
        EXPECT_TRUE(file.Open(Posix("item").c_str(), CFile::modeRead));
        file.Seek(4, CFile::begin);
        DDib icon;
        EXPECT_EQ(DLibItem::OpenIcon(file, icon), 1);
        EXPECT_EQ(icon.GetSize(), size);
        EXPECT_NE(icon.m_hMask, nullptr);
        testkit::PixelCanvas canvas(size.cx, size.cy, kBackground);
        EXPECT_TRUE(icon.Draw(CDC::FromHandle(canvas.dc()), 0, 0, size.cx, size.cy, -1, 3));
        return canvas.Pixels();
    }

    std::unique_ptr<DLibDib> RasterItem(int cx, int cy)
    {
        const kernel::GlobalMemory dib(medialibtest::MakeFramedDib(cx, cy));
        auto item = std::make_unique<DLibDib>();
        EXPECT_TRUE(item->GetData(WritePicture("pic.bmp", dib.Get(), false).c_str()));
        return item;
    }
};

// Where the picture lies within the thumbnail, every pixel checked: inside, the picture's own
// pixels; outside, the background through the mask.
void ExpectPictureAt(const std::vector<uint32_t>& pixels, int width, RECT box)
{
    const int height = static_cast<int>(pixels.size()) / width;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool inside = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
            ASSERT_EQ(pixels[y * width + x] != kBackground, inside) << x << "," << y;
        }
}

TEST_F(Thumbnails, SmallerPicturesAreCentredAtTheirSize)
{
    std::unique_ptr<DLibDib> item = RasterItem(10, 6);
    const std::vector<uint32_t> pixels = ThumbnailOf(*item, CSize(32, 32));
    ExpectPictureAt(pixels, 32, RECT { 11, 13, 21, 19 });
    EXPECT_EQ(pixels[16 * 32 + 16], 0x00FF00u); // the picture's centre, index 30 of the cube
}

TEST_F(Thumbnails, LargerPicturesAreFittedToTheirProportions)
{
    struct Case {
        int cx, cy;
        int thumbWidth, thumbHeight;
        RECT box;
    };
    const Case kCases[] = {
        { 80, 40, 64, 64, { 0, 16, 64, 48 } }, // wide: narrowed in height
        { 40, 80, 64, 64, { 16, 0, 48, 64 } }, // tall: narrowed in width
        { 256, 32, 128, 32, { 0, 8, 128, 24 } }, // the rule's shape, wider still
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.cx << "x" << c.cy);
        std::unique_ptr<DLibDib> item = RasterItem(c.cx, c.cy);
        ExpectPictureAt(ThumbnailOf(*item, CSize(c.thumbWidth, c.thumbHeight)), c.thumbWidth, c.box);
    }
}

// A bitmap file stored top-down (a negative height, as some programs write it) is the same
// picture as its bottom-up twin: the same natural size and the same thumbnail, top row on top.
TEST_F(Thumbnails, TopDownBitmapFilesKeepTheirSizeAndWayUp)
{
    constexpr int kWidth = 12;
    constexpr int kHeight = 6;
    // The top two rows in the frame's colour, the rest in the centre's.
    const kernel::GlobalMemory dib(
        medialibtest::MakeDib(kWidth, kHeight, [](int, int y) -> BYTE { return y < 2 ? 5 : 30; }));
    const std::string bottomUp = WritePicture("bottom-up.bmp", dib.Get(), false);
    auto file = testkit::ReadWhole<std::vector<uint8_t>>(bottomUp);
    ASSERT_GT(file.size(), 54u);
    const size_t bits = file[10] | file[11] << 8 | file[12] << 16 | static_cast<size_t>(file[13]) << 24;
    const size_t stride = (kWidth + 3) & ~3;
    ASSERT_EQ(file.size(), bits + stride * kHeight);
    for (int row = 0; row < kHeight / 2; ++row)
        std::swap_ranges(file.begin() + static_cast<std::ptrdiff_t>(bits + row * stride),
            file.begin() + static_cast<std::ptrdiff_t>(bits + (row + 1) * stride),
            file.begin() + static_cast<std::ptrdiff_t>(bits + (kHeight - 1 - row) * stride));
    testkit::PatchLE<uint32_t>(file, 22, static_cast<uint32_t>(-kHeight));
    const std::string topDown = Posix("top-down.bmp");
    std::ofstream(topDown, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

    DLibDib bottomUpItem;
    ASSERT_TRUE(bottomUpItem.GetData(bottomUp.c_str()));
    DLibDib topDownItem;
    ASSERT_TRUE(topDownItem.GetData(topDown.c_str()));
    EXPECT_EQ(topDownItem.GetSize(), CSize(kWidth, kHeight));
    const std::vector<uint32_t> expected = ThumbnailOf(bottomUpItem, CSize(32, 32));
    EXPECT_EQ(ThumbnailOf(topDownItem, CSize(32, 32)), expected);
    EXPECT_EQ(expected[13 * 32 + 16], 0x0000FFu); // the top row (index 5 of the cube) at y 13
}

// The metafile fills the width at its aspect of 2, centred in height; its right half is empty.
TEST_F(Thumbnails, MetafilesAreDrawnAtTheirAspect)
{
    HMETAFILE wmf = medialibtest::MakeMetafile();
    const std::string path = WriteWmfFile("pic.wmf", wmf);
    DeleteMetaFile(wmf);
    DLibMetafile item;
    ASSERT_TRUE(item.GetData(path.c_str()));
    ExpectPictureAt(ThumbnailOf(item, CSize(64, 64)), 64, RECT { 0, 16, 32, 48 });
}

} // namespace

namespace {

// A picture file that cannot be shown stands as a white box with both diagonals, for either
// class; one that can is drawn fitted.
TEST_F(Thumbnails, PreviewsOfPictureFiles)
{
    const kernel::GlobalMemory dib(medialibtest::MakeFramedDib(10, 10));
    const std::string bmp = WritePicture("pic.bmp", dib.Get(), false);
    DLibDib raster;
    DLibMetafile metafile;
    for (DLibItem* item : { static_cast<DLibItem*>(&raster), static_cast<DLibItem*>(&metafile) }) {
        SCOPED_TRACE(item->GetRuntimeClass()->m_lpszClassName);
        testkit::PixelCanvas canvas(21, 21, kBackground);
        EXPECT_EQ(
            item->DrawPreview(Posix("missing").c_str(), CDC::FromHandle(canvas.dc()), CRect(0, 0, 21, 21)),
            0);
        EXPECT_EQ(canvas.Pixel(0, 0), 0x000000u);
        EXPECT_EQ(canvas.Pixel(10, 10), 0x000000u);
        EXPECT_EQ(canvas.Pixel(6, 15), 0x000000u); // on the rising diagonal
        EXPECT_EQ(canvas.Pixel(10, 4), 0xFFFFFFu);
        EXPECT_EQ(canvas.Pixel(1, 10), 0xFFFFFFu);
    }
    testkit::PixelCanvas canvas(20, 20, kBackground);
    EXPECT_EQ(raster.DrawPreview(bmp.c_str(), CDC::FromHandle(canvas.dc()), CRect(0, 0, 20, 20)), 1);
    ExpectPictureAt(canvas.Pixels(), 20, RECT { 5, 5, 15, 15 });
}

} // namespace
