// Metafile files and blocks: the placeable header's bytes, reading each kind of file, writes that
// must all succeed, blocks written and read back, and refusals that leave files and levels as
// they were.
#include "MetafileTestBytes.h"

#include <chunkio32/TestDocument.h>
#include <metagfx32/MetafileBytes.h>
#include <metagfx32/Metafiles.h>

#include <pravane/gdi/Rects.h>
#include <pravane/kernel/Faults.h>
#include <testkit/FileBytes.h>
#include <testkit/TempFolderTest.h>
#include <win32/Files.h>

#include <gtest/gtest.h>

namespace {

using metatest::Bytes;

class MetafileFiles : public testkit::TempFolderTest {
protected:
    // Writes through WriteWMF into a new file and answers its bytes.
    Bytes Written(HMETAFILE wmf, RECT* box, BOOL* result = nullptr)
    {
        const HFILE file = _lcreat("out.wmf", 0);
        EXPECT_NE(file, HFILE_ERROR);
        const BOOL written = WriteWMF(file, wmf, box);
        if (result)
            *result = written;
        _lclose(file);
        return testkit::ReadWhole<Bytes>(Posix("out.wmf"));
    }

    struct Read {
        HMETAFILE wmf;
        double aspect;
        int kind;
        LONG position;
    };
    // Reads with ReadCDMF after `skip` bytes of the file of `bytes`.
    Read ReadBack(const Bytes& bytes, LONG skip = 0)
    {
        metatest::WriteFile(Posix("in.wmf"), bytes);
        const HFILE file = _lopen("in.wmf", OF_READ);
        EXPECT_NE(file, HFILE_ERROR);
        _llseek(file, skip, FILE_BEGIN);
        Read r { nullptr, -1, -1, 0 };
        r.wmf = ReadCDMF(file, &r.aspect, &r.kind);
        r.position = _llseek(file, 0, FILE_CURRENT);
        _lclose(file);
        return r;
    }
};

TEST_F(MetafileFiles, PlaceableHeaderBytesAndChecksum)
{
    const Bytes bits = metatest::WmfBytes(metatest::FilledWindow());
    const HMETAFILE wmf = metatest::WmfOf(bits);
    ASSERT_NE(wmf, nullptr);
    RECT box { 0, 0, 2540, 2540 };
    const Bytes file = Written(wmf, &box);
    const uint8_t header[22] = { 0xD7, 0xCD, 0xC6, 0x9A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xEC, 0x09, 0xEC,
        0x09, 0xEC, 0x09, 0x00, 0x00, 0x00, 0x00, 0xFD, 0x5E };
    ASSERT_EQ(file.size(), 22 + bits.size());
    for (size_t i = 0; i < 22; ++i)
        EXPECT_EQ(std::to_integer<uint8_t>(file[i]), header[i]) << i;
    EXPECT_EQ(Bytes(file.begin() + 22, file.end()), bits);
    // Values past 16 bits are cut, and the checksum covers what is stored.
    RECT wide { -1, 0x12345, 70000, 3 };
    const auto cut = metagfx::FormatPlaceableHeader(wide);
    const auto read = metagfx::ReadPlaceableHeader(std::as_bytes(std::span(cut)));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->left, -1);
    EXPECT_EQ(read->top, 0x2345);
    EXPECT_EQ(read->right, int16_t(70000 & 0xFFFF));
    uint16_t checksum = 0;
    for (size_t i = 0; i < 20; i += 2)
        checksum ^= uint16_t(cut[i] | cut[i + 1] << 8);
    EXPECT_EQ(read->checksum, checksum);
    EXPECT_EQ(read->computed, checksum);
    // Without a box the file is the metafile alone.
    EXPECT_EQ(Written(wmf, nullptr), bits);
    DeleteMetaFile(wmf);
}

TEST_F(MetafileFiles, ReadsEachKindAndLeavesTheFileBehindIt)
{
    const Bytes bits = metatest::WmfBytes(metatest::FilledWindow());
    const auto placeable = metagfx::FormatPlaceableHeader(RECT { 0, 0, 2000, 1000 });
    Bytes withHeader(reinterpret_cast<const std::byte*>(placeable.data()),
        reinterpret_cast<const std::byte*>(placeable.data()) + placeable.size());
    withHeader.insert(withHeader.end(), bits.begin(), bits.end());
    Bytes headerThenJunk(withHeader.begin(), withHeader.begin() + 22);
    headerThenJunk.resize(80, std::byte(0x55));
    Bytes cut(bits.begin(), bits.end() - 10); // more than the bytes after it
    const Bytes trailer = { std::byte('x'), std::byte('y') };
    struct Case {
        const char* what;
        Bytes file;
        bool reads;
        double aspect;
        int kind;
    };
    const Case cases[] = {
        { "placeable", withHeader, true, 2.0, CDMF_PLACEABLE | CDMF_WINDOWS },
        { "plain", bits, true, 0.0, CDMF_WINDOWS },
        { "placeable key before something else", headerThenJunk, false, 2.0, CDMF_PLACEABLE },
        { "cut short", cut, false, 0.0, 0 },
        { "not a metafile", Bytes(64, std::byte(0x41)), false, 0.0, 0 },
        { "empty", {}, false, 0.0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = trailer; // read from an offset, with bytes after it
        file.insert(file.end(), c.file.begin(), c.file.end());
        file.insert(file.end(), trailer.begin(), trailer.end());
        const Read r = ReadBack(file, 2);
        EXPECT_EQ(r.wmf != nullptr, c.reads);
        EXPECT_DOUBLE_EQ(r.aspect, c.aspect);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.position, c.reads ? LONG(2 + c.file.size()) : 2);
        if (r.wmf) {
            EXPECT_EQ(GetMetaFileBitsEx(r.wmf, 0, nullptr), bits.size());
            DeleteMetaFile(r.wmf);
        }
    }
}

// Metafiles other programs write behind a placeable header read to the file's end and state what
// they hold. Inkscape 1.2 counts the placeable header in the metafile's stated size, which so
// runs 22 bytes past the file's end; LibreOffice states the size exactly. The fixtures are
// `inkscape --export-type=wmf -o two-shapes-inkscape.wmf two-shapes.svg` and LibreOffice 7.4's
// `soffice --headless --convert-to wmf two-shapes.svg`, renamed.
TEST_F(MetafileFiles, OtherProgramsFilesReadToTheirEnd)
{
    const struct {
        const char* name;
        size_t size;
    } cases[] = { { "two-shapes-inkscape.wmf", 420 }, { "two-shapes-libreoffice.wmf", 1946 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = testkit::ReadWhole<Bytes>(std::string(METAGFX_TEST_DATA "/") + c.name);
        ASSERT_EQ(file.size(), c.size);
        const Read r = ReadBack(file);
        ASSERT_NE(r.wmf, nullptr);
        EXPECT_EQ(r.kind, CDMF_PLACEABLE | CDMF_WINDOWS);
        EXPECT_NEAR(r.aspect, 40.0 / 30.0, 0.03);
        EXPECT_EQ(r.position, LONG(file.size()));
        std::vector<BYTE> bits(GetMetaFileBitsEx(r.wmf, 0, nullptr));
        ASSERT_EQ(bits.size(), file.size() - 22);
        GetMetaFileBitsEx(r.wmf, static_cast<UINT>(bits.size()), bits.data());
        EXPECT_EQ(bits[6] | bits[7] << 8, int(bits.size() / 2)); // the size stated
        DeleteMetaFile(r.wmf);
    }
}

TEST_F(MetafileFiles, EnhancedFilesGiveTheirFrameAspect)
{
    const RECT frame { 0, 0, 3000, 1000 };
    const HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    Rectangle(dc, 0, 0, 30, 10);
    const HENHMETAFILE emf = CloseEnhMetaFile(dc);
    const HFILE file = _lcreat("pic.emf", 0);
    ASSERT_TRUE(WriteEMF(file, emf));
    _lclose(file);
    const Bytes bytes = testkit::ReadWhole<Bytes>(Posix("pic.emf"));
    EXPECT_EQ(bytes.size(), GetEnhMetaFileBits(emf, 0, nullptr));
    const Read r = ReadBack(bytes);
    EXPECT_NEAR(r.aspect, 3.0, 0.01);
    // Handed out as a Windows metafile made from it, which draws the rectangle.
    EXPECT_TRUE(r.kind & CDMF_ENHANCED);
    ASSERT_NE(r.wmf, nullptr);
    RECT box {};
    ASSERT_TRUE(GetMetafileInfo(r.wmf, &box, nullptr, nullptr, nullptr, nullptr));
    EXPECT_GT(gdi::Width(box), 0);
    DeleteMetaFile(r.wmf);
    DeleteEnhMetaFile(emf);
    EXPECT_FALSE(WriteEMF(file, nullptr));
}

TEST_F(MetafileFiles, AFailedWriteFailsTheWholeFile)
{
    const HMETAFILE wmf = metatest::WmfOf(metatest::WmfBytes(metatest::FilledWindow()));
    RECT box { 0, 0, 100, 100 };
    kernel::ScopedFaults faults;
    for (int failing : { 1, 2 }) { // the placeable header, then the metafile's bytes
        SCOPED_TRACE(failing);
        kernel::InjectFault(kernel::Fault::FileWrite, failing);
        BOOL result = TRUE;
        Written(wmf, &box, &result);
        EXPECT_FALSE(result);
    }
    kernel::ClearFaults();
    BOOL result = FALSE;
    Written(wmf, &box, &result);
    EXPECT_TRUE(result);
    Written(nullptr, &box, &result);
    EXPECT_FALSE(result);
    DeleteMetaFile(wmf);
}

class MetafileBlocks : public chunkio32::testing::BlockDocumentTest {
protected:
    static HENHMETAFILE Picture()
    {
        const HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
        Ellipse(dc, 0, 0, 40, 20);
        return CloseEnhMetaFile(dc);
    }
    static Bytes BitsOf(HENHMETAFILE emf)
    {
        Bytes bytes(GetEnhMetaFileBits(emf, 0, nullptr));
        GetEnhMetaFileBits(emf, UINT(bytes.size()), reinterpret_cast<LPBYTE>(bytes.data()));
        return bytes;
    }
};

TEST_F(MetafileBlocks, RoundTripAndMissingBlocks)
{
    const HENHMETAFILE emf = Picture();
    WriteDocument([&](DRIFF& riff) {
        EXPECT_FALSE(SaveMF(riff, nullptr)); // writes no block
        EXPECT_TRUE(SaveMF(riff, emf));
        riff.MakeBlock("NEXT", "z", 1);
    });
    ReadDocument([&](DRIFF& riff) {
        EXPECT_EQ(OpenOldMF(riff), nullptr); // no "Mf00": the level stays
        const HENHMETAFILE read = OpenMF(riff);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(BitsOf(read), BitsOf(emf));
        DeleteEnhMetaFile(read);
        DWORD size = 0;
        EXPECT_EQ(riff.FindBlock("NEXT", &size), BIO_DATA);
        riff.ExitFromBlock();
    });
    // An old document's Windows metafile comes back enhanced, keeping its bytes for the way back.
    const Bytes old = metatest::WmfBytes(metatest::FilledWindow());
    WriteDocument([&](DRIFF& riff) { riff.MakeBlock("Mf00", old.data(), static_cast<DWORD>(old.size())); });
    ReadDocument([&](DRIFF& riff) {
        const HENHMETAFILE read = OpenOldMF(riff);
        ASSERT_NE(read, nullptr);
        Bytes back(GetWinMetaFileBits(read, 0, nullptr, MM_ANISOTROPIC, nullptr));
        GetWinMetaFileBits(
            read, UINT(back.size()), reinterpret_cast<LPBYTE>(back.data()), MM_ANISOTROPIC, nullptr);
        EXPECT_EQ(back, old);
        DeleteEnhMetaFile(read);
    });
    WriteDocument([&](DRIFF& riff) { riff.MakeBlock("MF00", "not a metafile", 14); });
    ReadDocument([&](DRIFF& riff) { EXPECT_EQ(OpenMF(riff), nullptr); });
    DeleteEnhMetaFile(emf);
}

TEST_F(MetafileBlocks, BitsThatCannotBeBufferedFailTheSave)
{
    const HENHMETAFILE emf = Picture();
    kernel::ScopedFaults faults;
    WriteDocument([&](DRIFF& riff) {
        kernel::InjectFault(kernel::Fault::GlobalAlloc);
        EXPECT_FALSE(SaveMF(riff, emf));
    });
    ReadDocument([&](DRIFF& riff) { EXPECT_EQ(OpenMF(riff), nullptr); });
    DeleteEnhMetaFile(emf);
}

} // namespace
