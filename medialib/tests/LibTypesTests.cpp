// The type table, the library base and the fingerprint rule.
#include "MediaTestSupport.h"

#include <cstring>

namespace {

using medialibtest::MediaLibTest;

TEST_F(MediaLibTest, LibraryBaseIsTheProgramFolderAndLibrary)
{
    // The base ends in a backslash, so a folder name can be appended to it directly.
    const std::string expected = Windows("program") + "\\Library\\";
    EXPECT_STREQ(DLibrary::GetLibraryBase(), expected.c_str());
}

TEST(LibTypes, TableRows)
{
    struct Row {
        const char* folder;
        UINT typeId;
        int cx, cy;
    };
    // Rows stand in the order of the type index: row i is compared with GetLibType(i), so moving a
    // row here or in the library's table breaks the match.
    constexpr Row kRows[] = {
        { "Clipart library", 1, 18, 18 },
        { "Vector Image library", 1, 64, 64 },
        { "Raster Image library", 2, 64, 64 },
        { "Border library", 1, 64, 64 },
        { "Raster Brush library", 2, 64, 64 },
        { "Vector Brush library", 1, 64, 64 },
        { "Bullet library", 2, 32, 32 },
        { "Button library", 2, 32, 32 },
        { "Background library", 2, 64, 64 },
        { "Horizontal Rule library", 2, 128, 32 },
    };
    ASSERT_EQ(DLibrary::GetLibTypeCount(), 10);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const DLibType& type = DLibrary::GetLibType(i);
        // The type id decides the rest of the row: id 1 goes with flags 2 and DLibMetafile, id 2
        // with flags 0 and DLibDib.
        const bool vector = kRows[i].typeId == 1;
        EXPECT_STREQ(type.lpszFolder, kRows[i].folder);
        EXPECT_STREQ(type.lpszName, kRows[i].folder);
        EXPECT_EQ(type.nTypeID, kRows[i].typeId);
        EXPECT_EQ(type.nFlags, vector ? 2u : 0u);
        EXPECT_EQ(type.pItemClass, vector ? RUNTIME_CLASS(DLibMetafile) : RUNTIME_CLASS(DLibDib));
        EXPECT_EQ(type.cxIcon, kRows[i].cx);
        EXPECT_EQ(type.cyIcon, kRows[i].cy);
        // Only the start of the filter is compared for each row, and 33 and 27 are the exact
        // lengths of the two prefixes. Rows 0 and 2 stand for their kinds with the full text
        // below.
        EXPECT_EQ(std::strncmp(type.lpszFilter,
                      vector ? "All Importable Files:*.wmf;*.emf|" : "All Importable Files:*.bmp;",
                      vector ? 33 : 27),
            0);
    }
    EXPECT_STREQ(DLibrary::GetLibType(0).lpszFilter,
        "All Importable Files:*.wmf;*.emf|Windows Metafile (*.WMF):*.wmf|Enhanced Metafile (*.EMF):*.emf|All "
        "Files:*.*|");
    EXPECT_STREQ(DLibrary::GetLibType(2).lpszFilter,
        "All Importable Files:*.bmp;*.dib;*.rle;*.gif;*.jpg;*.pcx;*.tga;*.tif|Windows Bitmap (*.BMP, *.DIB, "
        "*.RLE):*.bmp;*.dib;*.rle|CompuServe GIF (*.GIF):*.gif|JPEG Image (*.JPG, "
        "*.JPEG):*.jpg;*.jpeg|Paintbrush "
        "Image (*.PCX):*.pcx|TARGA Image (*.TGA):*.tga|TIFF Image (*.TIF):*.tif|All Files:*.*|");
}

// A raster item whose image block holds `bytes` (no mask).
unsigned long FingerprintOf(const std::vector<uint8_t>& bytes)
{
    DLibDib item;
    // An empty vector leaves the item without an image block, which is the case expected to give
    // 0.
    if (!bytes.empty()) {
        item.GetDIB().m_hImage = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        // A moveable block has an address only while locked. The guard ends with this branch, so
        // the block is unlocked again before GetCRC runs.
        const kernel::GlobalLockGuard lock(item.GetDIB().m_hImage);
        std::copy(bytes.begin(), bytes.end(), lock.As<uint8_t>());
    }
    return item.GetCRC();
}

// Every byte counts, the last short group too, each in the lane of its offset modulo 4.
TEST(LibFingerprint, OverBlockSizesZeroToNine)
{
    // The index is the block size and lane 0 is the lowest byte, so the two bytes 1, 2 give
    // 0x0201.
    constexpr unsigned long kWant[10] = {
        0x00000000, // empty
        0x00000001, 0x00000201, 0x00030201, 0x04030201,
        0x04030204, // 1 ^ 5 in lane 0
        0x04030404, // 2 ^ 6 in lane 1
        0x04040404, // 3 ^ 7 in lane 2
        0x0C040404, // 4 ^ 8 in lane 3
        0x0C04040D, // 1 ^ 5 ^ 9 in lane 0
    };
    for (size_t n = 0; n < 10; ++n) {
        SCOPED_TRACE(n);
        std::vector<uint8_t> bytes(n);
        // Byte i holds i + 1, so no byte is zero and a skipped one would change the result.
        for (size_t i = 0; i < n; ++i)
            bytes[i] = static_cast<uint8_t>(i + 1);
        EXPECT_EQ(FingerprintOf(bytes), kWant[n]);
    }
}

// The mask starts again at lane 0, although the image ends in lane 2: 0x10 ^ 0x01 = 0x11, 0x20 ^
// 0x02 = 0x22, and 0x30 stays alone. Carrying on at lane 3 would give 0x01302012 instead.
TEST(LibFingerprint, MaskContinuesTheLanesFromLaneZero)
{
    DLibDib item;
    const std::vector<uint8_t> image { 0x10, 0x20, 0x30 };
    const std::vector<uint8_t> mask { 0x01, 0x02 };
    DDib& dib = item.GetDIB();
    dib.m_hImage = GlobalAlloc(GMEM_MOVEABLE, image.size());
    dib.m_hMask = GlobalAlloc(GMEM_MOVEABLE, mask.size());
    // The temporary guard lives until the end of the statement, so the block is locked for just
    // this copy.
    std::copy(image.begin(), image.end(), kernel::GlobalLockGuard(dib.m_hImage).As<uint8_t>());
    std::copy(mask.begin(), mask.end(), kernel::GlobalLockGuard(dib.m_hMask).As<uint8_t>());
    EXPECT_EQ(item.GetCRC(), 0x00302211ul);
}

} // namespace
