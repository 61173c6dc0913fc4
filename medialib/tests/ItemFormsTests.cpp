// Items made from picture files and read back from item files, blocks and archives.
#include "MediaTestSupport.h"

#include <classlib/Archive.h>
#include <classlib/MemFile.h>
#include <testkit/PixelCanvas.h>
#include <testkit/UiLog.h>

#include <pravane/kernel/ErrorWords.h>
#include <pravane/kernel/FileReplace.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <memory>

namespace {

using medialibtest::Bytes;
using medialibtest::MediaLibTest;
using medialibtest::U32At;

// The bytes of a global block, or nothing for a null handle.
Bytes BlockBytes(HGLOBAL block)
{
    if (!block)
        return {};
    const kernel::GlobalLockGuard lock(block);
    const auto* bytes = lock.As<const uint8_t>();
    return Bytes(bytes, bytes + GlobalSize(block));
}

Bytes MetafileBits(HMETAFILE wmf)
{
    Bytes bits(GetMetaFileBitsEx(wmf, 0, nullptr));
    GetMetaFileBitsEx(wmf, static_cast<UINT>(bits.size()), bits.data());
    return bits;
}

class ItemForms : public MediaLibTest {
protected:
    void TearDown() override
    {
        medialibtest::OutsideThumbnailCheck::Collect(Posix());
        MediaLibTest::TearDown();
    }
    static void TearDownTestSuite() { medialibtest::OutsideThumbnailCheck::Verify(); }

    // A raster item read from a BMP (masked: from a GIF whose frame colour is transparent).
    std::unique_ptr<DLibDib> RasterItem(bool masked)
    {
        const kernel::GlobalMemory dib(medialibtest::MakeFramedDib(40, 20));
        const std::string path
            = WritePicture(masked ? "pic.gif" : "pic.bmp", dib.Get(), masked, masked ? 5 : -1);
        auto item = std::make_unique<DLibDib>();
        EXPECT_TRUE(item->GetData(path.c_str()));
        item->m_strPath = "C:\\lib\\pic";
        return item;
    }

    std::unique_ptr<DLibMetafile> MetafileItem()
    {
        HMETAFILE wmf = medialibtest::MakeMetafile();
        const std::string path = WriteWmfFile("pic.wmf", wmf);
        DeleteMetaFile(wmf);
        auto item = std::make_unique<DLibMetafile>();
        EXPECT_TRUE(item->GetData(path.c_str()));
        return item;
    }

    // The folder's entries, sorted.
    std::vector<std::string> FolderNames()
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(Posix()))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }

    std::unique_ptr<DLibItem> ReadItemFile(const std::string& path)
    {
        CFile file;
        EXPECT_TRUE(file.Open(path.c_str(), CFile::modeRead));
        return std::unique_ptr<DLibItem>(DLibItem::ReadItem(file));
    }

    std::unique_ptr<DLibItem> BlockRoundTrip(DLibItem& item)
    {
        WriteDocument([&](DRIFF& riff) { EXPECT_EQ(item.SaveItem(riff), 1); });
        return std::unique_ptr<DLibItem>(ReadDocument([](DRIFF& riff) { return DLibItem::LoadItem(riff); }));
    }

    std::unique_ptr<DLibItem> ArchiveRoundTrip(DLibItem& item)
    {
        CMemFile memory;
        {
            CArchive ar(&memory, CArchive::store);
            item.StoreToArchive(ar);
            ar.Close();
        }
        memory.SeekToBegin();
        CArchive ar(&memory, CArchive::load);
        return std::unique_ptr<DLibItem>(DLibItem::RestoreFromArchive(ar));
    }
};

// The pixels of the item drawn at its size over a background.
std::vector<uint32_t> Drawn(DLibItem& item, uint32_t background)
{
    testkit::PixelCanvas canvas(40, 20, background);
    item.DrawSelfPreview(CDC::FromHandle(canvas.dc()), CRect(0, 0, 40, 20), -1);
    return canvas.Pixels();
}

enum class Same { Bytes, Picture };

// The same image and mask; a masked picture that went through a GIF file keeps its colours and
// its transparent pixels, though its colour table and their index change.
void ExpectSameRaster(DLibItem* read, DLibDib& item, Same same = Same::Bytes)
{
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(read->IsKindOf(RUNTIME_CLASS(DLibDib)));
    DDib& dib = static_cast<DLibDib*>(read)->GetDIB();
    EXPECT_EQ(BlockBytes(dib.m_hMask), BlockBytes(item.GetDIB().m_hMask));
    for (const uint32_t background : { 0x000000u, 0x00FF00u })
        EXPECT_EQ(Drawn(*read, background), Drawn(item, background));
    if (same == Same::Bytes) {
        EXPECT_EQ(BlockBytes(dib.m_hImage), BlockBytes(item.GetDIB().m_hImage));
        EXPECT_EQ(read->GetCRC(), item.GetCRC());
    }
}

TEST_F(ItemForms, RasterItemsRoundTripThroughEveryForm)
{
    for (const bool masked : { false, true }) {
        SCOPED_TRACE(masked ? "masked" : "plain");
        std::unique_ptr<DLibDib> item = RasterItem(masked);
        EXPECT_EQ(item->GetDIB().m_hMask != nullptr, masked);
        EXPECT_EQ(item->GetSize(), CSize(40, 20));
        EXPECT_EQ(Drawn(*item, 0x00FF00)[0] == 0x00FF00u, masked); // the frame is transparent

        ASSERT_TRUE(item->WriteItem(CSize(64, 64), Windows("item").c_str()));
        ExpectSameRaster(ReadItemFile(Posix("item")).get(), *item, masked ? Same::Picture : Same::Bytes);

        std::unique_ptr<DLibItem> block = BlockRoundTrip(*item);
        ExpectSameRaster(block.get(), *item);
        EXPECT_STREQ(block->m_strPath, "C:\\lib\\pic");
        EXPECT_TRUE(*block == *item);

        std::unique_ptr<DLibItem> archived = ArchiveRoundTrip(*item);
        ExpectSameRaster(archived.get(), *item);
        EXPECT_STREQ(archived->m_strPath, "C:\\lib\\pic");
    }
}

TEST_F(ItemForms, MetafileItemsRoundTripThroughEveryForm)
{
    std::unique_ptr<DLibMetafile> item = MetafileItem();
    EXPECT_DOUBLE_EQ(item->GetAspect(), 2.0);
    EXPECT_STREQ(item->m_strPath, Posix("pic.wmf").c_str());
    const Bytes bits = MetafileBits(item->GetMetaFileA().m_hMF);

    ASSERT_TRUE(item->WriteItem(CSize(64, 64), Windows("item").c_str()));
    std::unique_ptr<DLibItem> read = ReadItemFile(Posix("item"));
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(read->IsKindOf(RUNTIME_CLASS(DLibMetafile)));
    auto* fromFile = static_cast<DLibMetafile*>(read.get());
    EXPECT_DOUBLE_EQ(fromFile->GetAspect(), 2.0);
    EXPECT_EQ(MetafileBits(fromFile->GetMetaFileA().m_hMF), bits);

    // The block form transforms a metafile once at quality 10 and records it.
    std::unique_ptr<DLibItem> block = BlockRoundTrip(*item);
    ASSERT_NE(block, nullptr);
    auto* fromBlock = static_cast<DLibMetafile*>(block.get());
    EXPECT_DOUBLE_EQ(fromBlock->GetAspect(), 2.0);
    EXPECT_NE(fromBlock->GetMetaFileA().m_hMF, nullptr);
    EXPECT_EQ(fromBlock->GetMetaFileA().m_nQuality, 10);
    EXPECT_NE(fromBlock->GetMetaFileA().m_nPeculiarity, -1);

    // The archive form carries the picture, not the aspect.
    std::unique_ptr<DLibItem> archived = ArchiveRoundTrip(*item);
    ASSERT_NE(archived, nullptr);
    auto* fromArchive = static_cast<DLibMetafile*>(archived.get());
    EXPECT_EQ(MetafileBits(fromArchive->GetMetaFileA().m_hMF), bits);
    EXPECT_EQ(fromArchive->GetAspect(), 0.0);
    EXPECT_STREQ(fromArchive->m_strPath, item->m_strPath);
}

// Laid out field by field: magic, thumbnail image and mask flags of 1 with bitmap files
// behind them, the type id, and a raster content of flag 0 and the picture's bitmap file.
TEST_F(ItemForms, RasterItemFileBytes)
{
    std::unique_ptr<DLibDib> item = RasterItem(false);
    ASSERT_TRUE(item->WriteItem(CSize(32, 32), Windows("item").c_str()));
    const Bytes bytes = testkit::ReadWhole<Bytes>(Posix("item"));
    ASSERT_GT(bytes.size(), 100u);
    EXPECT_EQ(U32At(bytes, 0), 0xFAD43E2Cu);
    EXPECT_EQ(U32At(bytes, 4), 1u);
    ASSERT_EQ(bytes[8], 'B');
    ASSERT_EQ(bytes[9], 'M');
    const size_t thumbnailEnd = 8 + U32At(bytes, 10);
    EXPECT_EQ(U32At(bytes, 8 + 14 + 4), 32u); // biWidth
    EXPECT_EQ(U32At(bytes, 8 + 14 + 8), 32u); // biHeight
    EXPECT_EQ(bytes[8 + 14 + 14], 8); // biBitCount
    EXPECT_EQ(U32At(bytes, 8 + 14 + 32), 0u); // biClrUsed: the whole table
    ASSERT_EQ(U32At(bytes, thumbnailEnd), 1u);
    const size_t maskStart = thumbnailEnd + 4;
    ASSERT_EQ(bytes[maskStart], 'B');
    const size_t maskEnd = maskStart + U32At(bytes, maskStart + 2);
    EXPECT_EQ(bytes[maskStart + 14 + 14], 1); // a 1-bit mask
    EXPECT_EQ(U32At(bytes, maskEnd), 2u);
    EXPECT_EQ(U32At(bytes, maskEnd + 4), 0u);

    CMemFile expected;
    ASSERT_TRUE(WriteDIB(&expected, item->GetDIB().m_hImage));
    const DWORD length = expected.GetLength();
    std::unique_ptr<BYTE, decltype(&free)> image(expected.Detach(), &free);
    EXPECT_EQ(Bytes(bytes.begin() + static_cast<long>(maskEnd) + 8, bytes.end()),
        Bytes(image.get(), image.get() + length));
}

TEST_F(ItemForms, MetafileItemFileBytes)
{
    std::unique_ptr<DLibMetafile> item = MetafileItem();
    ASSERT_TRUE(item->WriteItem(CSize(18, 18), Windows("item").c_str()));
    const Bytes bytes = testkit::ReadWhole<Bytes>(Posix("item"));
    EXPECT_EQ(U32At(bytes, 0), 0xFAD43E2Cu);
    EXPECT_EQ(U32At(bytes, 8 + 14 + 4), 18u);
    size_t at = 8 + U32At(bytes, 10);
    ASSERT_EQ(U32At(bytes, at), 1u);
    at += 4 + U32At(bytes, at + 4 + 2);
    EXPECT_EQ(U32At(bytes, at), 1u); // type id
    double aspect = 0;
    std::memcpy(&aspect, bytes.data() + at + 4, 8);
    EXPECT_EQ(aspect, 2.0);
    const size_t emf = at + 12;
    EXPECT_EQ(U32At(bytes, emf), 1u); // EMR_HEADER
    EXPECT_EQ(U32At(bytes, emf + 40), 0x464D4520u); // " EMF"
    EXPECT_EQ(bytes.size() - emf, U32At(bytes, emf + 48)); // nBytes: the rest of the file
}

// A file is replaced only when the new one is whole; a write that fails at any step, the
// class library's writes included, says so with the system's reason, keeps the old file and
// leaves no temporary.
TEST_F(ItemForms, FailedWriteKeepsTheOldItem)
{
    std::unique_ptr<DLibDib> item = RasterItem(false);
    ASSERT_TRUE(item->WriteItem(CSize(32, 32), Windows("item").c_str()));
    const Bytes before = testkit::ReadWhole<Bytes>(Posix("item"));
    const std::vector<std::string> folder = FolderNames();
    for (const kernel::Fault fault : { kernel::Fault::FileOpen, kernel::Fault::FileWrite,
             kernel::Fault::FileSync, kernel::Fault::FileRename }) {
        SCOPED_TRACE(static_cast<int>(fault));
        testkit::ClearUiLog();
        kernel::InjectFault(fault, 1);
        EXPECT_FALSE(item->WriteItem(CSize(64, 64), Windows("item").c_str()));
        const DWORD error = GetLastError();
        kernel::ClearFaults();
        EXPECT_NE(error, static_cast<DWORD>(ERROR_SUCCESS));
        EXPECT_EQ(testkit::ReadWhole<Bytes>(Posix("item")), before);
        EXPECT_EQ(FolderNames(), folder);
        const auto boxes = testkit::UiLogOf(testkit::UiEventKind::MessageBox);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find("cannot be written"), std::string::npos);
        // The class library's failed write gives the system's words; the replacement's steps their own.
        const std::string reason = boxes[0].text.substr(boxes[0].text.find(":\n") + 2);
        EXPECT_EQ(reason, fault == kernel::Fault::FileWrite ? kernel::ErrorWords(error) : reason);
        EXPECT_FALSE(reason.empty());
    }
    EXPECT_FALSE(item->WriteItem(CSize(64, 64), Windows("missing\\folder\\item").c_str()));
}

// Each write of an item file fails in turn, the metafile's and the pictures' (which go past the
// class library's checks) among them: the old item stays, the user is told, and only the run
// that no fault reaches puts the new item in place.
TEST_F(ItemForms, AWriteFailingAtAnyPointKeepsTheOldItem)
{
    std::unique_ptr<DLibItem> items[] = { RasterItem(false), RasterItem(true), MetafileItem() };
    for (const auto& item : items) {
        SCOPED_TRACE(item->GetRuntimeClass()->m_lpszClassName);
        std::ofstream(Posix("item"), std::ios::binary) << "old item";
        const std::vector<std::string> folder = FolderNames();
        int writes = 0;
        for (int nth = 1; nth < 100; ++nth) {
            testkit::ClearUiLog();
            kernel::InjectFault(kernel::Fault::FileWrite, nth);
            const int written = item->WriteItem(CSize(32, 32), Windows("item").c_str());
            const bool reached = kernel::g_armedFaults == 0;
            kernel::ClearFaults();
            if (!reached) {
                EXPECT_TRUE(written);
                writes = nth - 1;
                break;
            }
            SCOPED_TRACE(nth);
            EXPECT_FALSE(written);
            EXPECT_EQ(testkit::ReadWhole(Posix("item")), "old item");
            EXPECT_EQ(testkit::UiLogOf(testkit::UiEventKind::MessageBox).size(), 1u);
            EXPECT_EQ(FolderNames(), folder);
        }
        EXPECT_GT(writes, 3);
        EXPECT_NE(ReadItemFile(Posix("item")), nullptr);
    }
}

// A folder sync that fails once the new item is in place: the item is there and answered as
// written, the user is told, and the sync's error stays for callers that give the system's words.
TEST_F(ItemForms, AFailedFolderSyncIsToldWithTheItemInPlace)
{
    std::unique_ptr<DLibDib> item = RasterItem(false);
    testkit::ClearUiLog();
    kernel::InjectFault(kernel::Fault::FileSync, 2);
    EXPECT_TRUE(item->WriteItem(CSize(32, 32), Windows("item").c_str()));
    kernel::ClearFaults();
    EXPECT_EQ(kernel::LastFolderSyncError(), EIO);
    EXPECT_NE(ReadItemFile(Posix("item")), nullptr);
    const auto boxes = testkit::UiLogOf(testkit::UiEventKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("is written, but its folder could not be synced:\nInput/output error"),
        std::string::npos)
        << boxes[0].text;
}

TEST_F(ItemForms, CopiesKeepContentAndAspect)
{
    std::unique_ptr<DLibMetafile> metafile = MetafileItem();
    std::unique_ptr<DLibItem> copy(metafile->Copy());
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->IsKindOf(RUNTIME_CLASS(DLibMetafile)));
    EXPECT_EQ(static_cast<DLibMetafile&>(*copy).GetAspect(), 2.0);
    EXPECT_TRUE(*copy == *metafile);

    std::unique_ptr<DLibDib> raster = RasterItem(true);
    std::unique_ptr<DLibItem> rasterCopy(raster->Copy());
    ExpectSameRaster(rasterCopy.get(), *raster);
    EXPECT_NE(static_cast<DLibDib&>(*rasterCopy).GetDIB().m_hImage, raster->GetDIB().m_hImage);
    EXPECT_TRUE(*rasterCopy == *raster);
    EXPECT_FALSE(*rasterCopy == *metafile);
}

// Two pictures under one path are different items: the fingerprint covers metafiles too.
TEST_F(ItemForms, EqualityNeedsTheSamePicture)
{
    std::unique_ptr<DLibMetafile> first = MetafileItem();
    DLibMetafile second;
    HDC dc = CreateMetaFileA(nullptr);
    SetWindowExtEx(dc, 10, 10, nullptr);
    Ellipse(dc, 0, 0, 10, 10);
    second.GetMetaFileA().m_hMF = CloseMetaFile(dc);
    second.m_strPath = first->m_strPath;
    EXPECT_FALSE(second == *first);
    EXPECT_NE(second.GetCRC(), 0ul);

    std::unique_ptr<DLibDib> raster = RasterItem(false);
    std::unique_ptr<DLibItem> renamed(raster->Copy());
    renamed->m_strPath = "c:\\lib\\pic"; // paths compare with case
    EXPECT_FALSE(*renamed == *raster);
}

// Item files byte for byte as they were made and looked at: see tests/data/README.md. On a
// mismatch the file written is left beside the build output.
TEST_F(ItemForms, ItemFilesMatchTheirGoldenBytes)
{
    const kernel::GlobalMemory dib(medialibtest::MakeFramedDib(6, 4));
    DLibDib raster;
    ASSERT_TRUE(raster.GetData(WritePicture("pic.bmp", dib.Get(), false).c_str()));
    std::unique_ptr<DLibMetafile> metafile = MetafileItem();
    struct Case {
        DLibItem* item;
        int type;
        const char* golden;
    };
    const Case kCases[] = { { &raster, 6, "bullet-item" }, { metafile.get(), 0, "clipart-item" } };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.golden);
        const DLibType& row = DLibrary::GetLibType(c.type);
        ASSERT_TRUE(c.item->WriteItem(CSize(row.cxIcon, row.cyIcon), Windows(c.golden).c_str()));
        const Bytes written = testkit::ReadWhole<Bytes>(Posix(c.golden));
        const Bytes golden = testkit::ReadWhole<Bytes>(std::string(MEDIALIB_DATA_DIR) + "/" + c.golden);
        EXPECT_EQ(written, golden);
        if (written != golden)
            medialibtest::WriteBytes(std::string(MEDIALIB_ACTUAL_DIR) + "/actual-" + c.golden, written);
    }
}

} // namespace
