// Damaged item files, blocks and archives: each gives a clear failure (or a documented default)
// and reads nothing past what is there.
#include "MediaTestSupport.h"

#include <classlib/Archive.h>
#include <classlib/MemFile.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>

namespace {

using medialibtest::Bytes;
using medialibtest::MediaLibTest;
using medialibtest::U32At;
using medialibtest::WriteBytes;

// The bytes stand in little-endian order, as the item files and archives hold them: 3 becomes 03
// 00 00 00.
Bytes U32Bytes(uint32_t value)
{
    Bytes bytes(4);
    testkit::PatchLE<uint32_t>(bytes, 0, value);
    return bytes;
}

// Each test here makes one sound item file, damages a copy of its bytes and hands that to Read,
// which goes through a real file on disk.
class HostileItems : public MediaLibTest {
protected:
    // The item file of a small plain raster picture in a bullet library's thumbnail size.
    Bytes RasterItemFile()
    {
        // The 6 by 4 picture keeps the file small, so reading it again for every damage and every
        // cut stays cheap.
        const kernel::GlobalMemory dib(medialibtest::MakeFramedDib(6, 4));
        DLibDib item;
        EXPECT_TRUE(item.GetData(WritePicture("pic.bmp", dib.Get(), false).c_str()));
        EXPECT_TRUE(item.WriteItem(CSize(32, 32), Windows("item").c_str()));
        return testkit::ReadWhole<Bytes>(Posix("item"));
    }

    // Gives null when ReadItem refuses the bytes; otherwise the caller owns the item. Every call
    // writes the same file "damaged" anew. The reader starts at offset 0, so the magic is checked
    // too, unlike with OpenIcon.
    std::unique_ptr<DLibItem> Read(const Bytes& bytes)
    {
        WriteBytes(Posix("damaged"), bytes);
        CFile file;
        EXPECT_TRUE(file.Open(Posix("damaged").c_str(), CFile::modeRead));
        return std::unique_ptr<DLibItem>(DLibItem::ReadItem(file));
    }
};

TEST_F(HostileItems, ItemFileDamages)
{
    // The undamaged file must read first, or the nulls expected below would prove nothing.
    const Bytes sound = RasterItemFile();
    ASSERT_NE(Read(sound), nullptr);
    // The thumbnail's bitmap file starts at 8, behind the magic and the image flag. Its own size
    // stands 2 bytes in, after "BM", hence offset 10.
    const size_t thumbnailEnd = 8 + U32At(sound, 10);
    // Behind the thumbnail come a 4-byte mask flag and the mask's bitmap file, measured the same
    // way. The item's type id starts at maskEnd.
    const size_t maskEnd = thumbnailEnd + 4 + U32At(sound, thumbnailEnd + 4 + 2);

    struct Damage {
        const char* name;
        std::function<Bytes(Bytes)> apply;
        bool readable;
    };
    // Each function gets its own copy of the sound bytes, so damages never add up. The offsets are
    // captured by reference and stay those of the sound file.
    const Damage kDamages[] = {
        { "wrong magic",
            [](Bytes b) {
                b[0] ^= 1;
                return b;
            },
            false },
        { "type id 3",
            [&](Bytes b) {
                testkit::PatchLE<uint32_t>(b, maskEnd, 3);
                return b;
            },
            false },
        { "type id of the other class",
            [&](Bytes b) {
                // Id 1 announces a metafile, while the content behind it is still a raster's: a
                // flag of 0 and a bitmap file.
                testkit::PatchLE<uint32_t>(b, maskEnd, 1);
                return b;
            },
            false },
        { "mask flag without a mask",
            [&](Bytes b) {
                // The mask flag stays 1 but its bitmap is gone, so the type id's bytes 02 00 00 00
                // stand where "BM" should.
                b.erase(
                    b.begin() + static_cast<long>(thumbnailEnd + 4), b.begin() + static_cast<long>(maskEnd));
                return b;
            },
            false },
        // The bitmap's size comes from its header; the file header's is not relied on.
        { "thumbnail file size past the file",
            [](Bytes b) {
                testkit::PatchLE<uint32_t>(b, 10, 0x7FFFFFFF);
                return b;
            },
            true },
        { "thumbnail width past its bytes",
            [](Bytes b) {
                // The width lies behind the 8 leading bytes, the 14-byte file header and the
                // 4-byte header size, at 26. At 8 bits a pixel, 65536 pixels by 32 rows would need
                // 2 MB, far more than the file holds.
                testkit::PatchLE<uint32_t>(b, 8 + 14 + 4, 0x10000);
                return b;
            },
            false },
        { "thumbnail height negative and huge",
            [](Bytes b) {
                // A negative height means rows stored top down, but this one is the lowest 32-bit
                // value, which has no positive counterpart in 32 bits.
                testkit::PatchLE<uint32_t>(b, 8 + 14 + 8, 0x80000000u);
                return b;
            },
            false },
        { "no thumbnail at all",
            [&](Bytes b) {
                // Built anew as magic, image flag 0 and mask flag 0, followed by everything from
                // the type id on. An item needs no thumbnail to be readable.
                Bytes out = U32Bytes(0xFAD43E2C);
                const Bytes none = U32Bytes(0);
                out.insert(out.end(), none.begin(), none.end());
                out.insert(out.end(), none.begin(), none.end());
                out.insert(out.end(), b.begin() + static_cast<long>(maskEnd), b.end());
                return out;
            },
            true },
    };
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        EXPECT_EQ(Read(damage.apply(sound)) != nullptr, damage.readable);
    }
    // Cut anywhere, the file is not an item: at and beside every field's edge, and in between.
    std::vector<size_t> cuts;
    // For edge 0, edge - 1 wraps round to the largest size_t, and the size check below drops it.
    // The same check drops the full length, which would read as a sound item.
    for (const size_t edge : { size_t(0), size_t(4), size_t(8), thumbnailEnd, thumbnailEnd + 4, maskEnd,
             maskEnd + 4, maskEnd + 8, sound.size() })
        for (const size_t cut : { edge - 1, edge, edge + 1 })
            if (cut < sound.size())
                cuts.push_back(cut);
    // Lengths 0, 37, 74 and so on fall inside the fields as well; a length listed twice is merely
    // read twice.
    for (size_t cut = 0; cut < sound.size(); cut += 37)
        cuts.push_back(cut);
    for (const size_t length : cuts) {
        SCOPED_TRACE(length);
        ASSERT_EQ(Read(Bytes(sound.begin(), sound.begin() + static_cast<long>(length))), nullptr);
    }
}

// A thumbnail without a mask is an image alone; a damaged thumbnail leaves the icon empty.
TEST_F(HostileItems, OpenIconTakesWhatIsThere)
{
    Bytes sound = RasterItemFile();
    const size_t thumbnailEnd = 8 + U32At(sound, 10);
    const size_t maskEnd = thumbnailEnd + 4 + U32At(sound, thumbnailEnd + 4 + 2);
    // Keeps the magic, the image flag and the thumbnail; a mask flag of 0 and the part from the
    // type id on follow.
    Bytes noMask(sound.begin(), sound.begin() + static_cast<long>(thumbnailEnd));
    const Bytes zero = U32Bytes(0);
    noMask.insert(noMask.end(), zero.begin(), zero.end());
    noMask.insert(noMask.end(), sound.begin() + static_cast<long>(maskEnd), sound.end());
    WriteBytes(Posix("nomask"), noMask);
    CFile file;
    ASSERT_TRUE(file.Open(Posix("nomask").c_str(), CFile::modeRead));
    // OpenIcon expects the file just behind the magic, at the image flag.
    file.Seek(4, CFile::begin);
    DDib icon;
    EXPECT_EQ(DLibItem::OpenIcon(file, icon), 1);
    EXPECT_NE(icon.m_hImage, nullptr);
    EXPECT_EQ(icon.m_hMask, nullptr);

    // Offset 24 falls inside the thumbnail's info header, which starts at 8 + 14 = 22, so neither
    // a flag nor a bitmap begins there. The icon still holds the first image, so the null handles
    // below show that a failed call empties it.
    file.Seek(4 + 20, CFile::begin);
    EXPECT_EQ(DLibItem::OpenIcon(file, icon), 0);
    EXPECT_EQ(icon.m_hImage, nullptr);
    EXPECT_EQ(icon.m_hMask, nullptr);
}

// Blocks written by hand, as a damaged or foreign document holds them.
struct BlockCase {
    const char* name;
    Bytes id; // "LIID"; empty: no block
    Bytes path; // "LPAT"; empty: no block
    Bytes aspect; // "ASPC" in "LDAT"; empty: no "LDAT"
    // When false, LoadItem must give null, and the wanted path and aspect are not looked at.
    bool loads;
    const char* wantPath;
    double wantAspect;
};

double Nan()
{
    return std::numeric_limits<double>::quiet_NaN();
}

Bytes DoubleBytes(double value)
{
    Bytes bytes(8);
    std::memcpy(bytes.data(), &value, 8);
    return bytes;
}

TEST_F(HostileItems, BlockDamages)
{
    // Only the id decides whether an item loads. An aspect that is cut short, not finite or
    // negative reads as 0, and the last case shows that a good one comes through. Every case that
    // loads has id 1.
    const BlockCase kCases[] = {
        { "no LIID", {}, { 'a', 0 }, {}, false, "", 0 },
        { "LIID of 2 bytes", { 1, 0 }, { 'a', 0 }, {}, false, "", 0 },
        { "LIID 3", U32Bytes(3), { 'a', 0 }, {}, false, "", 0 },
        { "no LDAT: a path and no content", U32Bytes(1), { 'a', 'b', 0 }, {}, true, "ab", 0 },
        { "LPAT without a terminator", U32Bytes(1), { 'x', 'y', 'z' }, {}, true, "xyz", 0 },
        { "ASPC of 3 bytes", U32Bytes(1), { 'a', 0 }, { 0, 0, 0 }, true, "a", 0 },
        { "ASPC NaN", U32Bytes(1), { 'a', 0 }, DoubleBytes(Nan()), true, "a", 0 },
        { "ASPC infinite", U32Bytes(1), { 'a', 0 }, DoubleBytes(HUGE_VAL), true, "a", 0 },
        { "ASPC negative", U32Bytes(1), { 'a', 0 }, DoubleBytes(-2), true, "a", 0 },
        { "ASPC 1.5", U32Bytes(1), { 'a', 0 }, DoubleBytes(1.5), true, "a", 1.5 },
    };
    for (const BlockCase& c : kCases) {
        SCOPED_TRACE(c.name);
        WriteDocument([&](DRIFF& riff) {
            // An empty vector leaves the block out altogether, which is a different case from a
            // block of length 0.
            if (!c.id.empty())
                riff.MakeBlock("LIID", c.id.data(), static_cast<DWORD>(c.id.size()));
            if (!c.path.empty())
                riff.MakeBlock("LPAT", c.path.data(), static_cast<DWORD>(c.path.size()));
            if (!c.aspect.empty()) {
                riff.OpenNewBlock("LDAT", MMIO_CREATELIST);
                riff.MakeBlock("ASPC", c.aspect.data(), static_cast<DWORD>(c.aspect.size()));
                riff.CloseBlock();
            }
        });
        std::unique_ptr<DLibItem> item(ReadDocument([](DRIFF& riff) { return DLibItem::LoadItem(riff); }));
        ASSERT_EQ(item != nullptr, c.loads);
        if (!item)
            continue;
        EXPECT_STREQ(item->m_strPath, c.wantPath);
        // The cast relies on each loading case having id 1, the metafile's; a loading case with id
        // 2 would need its own checks.
        auto& metafile = static_cast<DLibMetafile&>(*item);
        EXPECT_EQ(metafile.GetAspect(), c.wantAspect);
        // No case writes a metafile's picture, so these must be the values of an item without
        // content.
        EXPECT_EQ(metafile.GetMetaFileA().m_hMF, nullptr);
        EXPECT_EQ(metafile.GetMetaFileA().m_nQuality, 0);
        EXPECT_EQ(metafile.GetMetaFileA().m_nPeculiarity, -1);
    }
}

// An unknown type id is all that is read; a byte count past the data fails at the end of the
// archive before anything of its size is allocated.
TEST(HostileArchives, CountsAndTypes)
{
    struct Case {
        const char* name;
        Bytes bytes;
        bool throws;
    };
    auto concat = [](std::initializer_list<Bytes> parts) {
        Bytes out;
        for (const Bytes& part : parts)
            out.insert(out.end(), part.begin(), part.end());
        return out;
    };
    // A string in an archive starts with its length, so a single 0 byte is an empty path.
    const Bytes emptyPath { 0 };
    // Each row is sound up to its damaged field. In the mask row the image count of 2 is met by
    // the bytes 1 and 2, so reading gets as far as the mask's count. The last row promises a path
    // of 5 characters and holds one.
    const Case kCases[] = {
        { "type id 3", concat({ U32Bytes(3), U32Bytes(0xFFFFFFFF) }), false },
        { "metafile count past the data",
            concat({ U32Bytes(1), emptyPath, U32Bytes(0xFFFFFFF0), { 1, 2, 3 } }), true },
        { "image count past the data",
            concat({ U32Bytes(2), emptyPath, U32Bytes(1), U32Bytes(0x7FFFFFFF), { 1, 2 } }), true },
        { "mask count past the data",
            concat({ U32Bytes(2), emptyPath, U32Bytes(1), U32Bytes(2), { 1, 2 }, U32Bytes(1),
                U32Bytes(0xFFFFFFFF) }),
            true },
        { "cut in the path", concat({ U32Bytes(2), { 5, 'a' } }), true },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The memory file works on this buffer, so it is a writable copy that outlives both the
        // file and the archive.
        Bytes bytes = c.bytes;
        CMemFile memory(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&memory, CArchive::load);
        bool threw = false;
        try {
            std::unique_ptr<DLibItem> item(DLibItem::RestoreFromArchive(ar));
            // Reached only when nothing was thrown; no case here may yield an item.
            EXPECT_EQ(item, nullptr);
        } catch (CArchiveException* e) {
            threw = true;
            EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
            // The exception arrives as a pointer, and whoever catches it must delete it.
            e->Delete();
        }
        EXPECT_EQ(threw, c.throws);
    }
    // Only the id of an unknown type is read.
    Bytes unknown = concat({ U32Bytes(3), U32Bytes(0xFFFFFFFF) });
    CMemFile memory(unknown.data(), static_cast<UINT>(unknown.size()));
    {
        // An archive reads through a buffer, so it is closed by the end of this scope before the
        // position is checked: 4 of the 8 bytes, the id without the count behind it.
        CArchive ar(&memory, CArchive::load, 4);
        EXPECT_EQ(DLibItem::RestoreFromArchive(ar), nullptr);
    }
    EXPECT_EQ(memory.GetPosition(), 4u);
}

} // namespace
