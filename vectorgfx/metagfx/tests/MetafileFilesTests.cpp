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

#include <array>
#include <climits>
#include <string>

namespace {

using metatest::Bytes;

class MetafileFiles : public testkit::TempFolderTest {
protected:
    // Writes through WriteWMF into a new file and answers its bytes.
    // The file WriteWMF writes; its answer and the last error it left go to `result` and `error`.
    Bytes Written(HMETAFILE wmf, RECT* box, BOOL* result = nullptr, DWORD* error = nullptr)
    {
        const HFILE file = _lcreat("out.wmf", 0);
        EXPECT_NE(file, HFILE_ERROR);
        const BOOL written = WriteWMF(file, wmf, box);
        if (error)
            *error = GetLastError();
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
    // Without a box the file is the metafile alone.
    EXPECT_EQ(Written(wmf, nullptr), bits);
    DeleteMetaFile(wmf);
}

// The header's 16-bit fields hold every box it is given: at 2,540 units per inch where the box
// fits there, else at the largest whole multiple of the picture's own units that it fits at, so
// that a box in those units stays exact; one that not even they hold is refused.
TEST_F(MetafileFiles, PlaceableHeadersPickUnitsPerInchThatHoldTheBox)
{
    struct Case {
        const char* what;
        RECT bounds;
        int perInch, leastPerInch;
        RECT box; // as stored
        int unitsPerInch;
    };
    const Case cases[] = {
        { "1238 pixels fit at 2540", { 0, 0, 1238, 10 }, 96, 96, { 0, 0, 32755, 265 }, 2540 },
        { "1239 pixels do not", { 0, 0, 1239, 10 }, 96, 96, { 0, 0, 32214, 260 }, 2496 },
        { "6000 x 1500 pixels", { 0, 0, 6000, 1500 }, 96, 96, { 0, 0, 30000, 7500 }, 480 },
        { "the far side negative", { -6000, -1500, 0, 0 }, 96, 96, { -30000, -7500, 0, 0 }, 480 },
        { "the picture's own units at last", { 0, 0, 32767, 1 }, 96, 96, { 0, 0, 32767, 1 }, 96 },
        { "0.01 mm down to pixels", { 0, 0, 100000, 50000 }, 2540, 96, { 0, 0, 30236, 15118 }, 768 },
        { "units finer than 2540", { 0, 0, 40000, 40000 }, 4000, 4000, { 0, 0, 25400, 25400 }, 2540 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string problem;
        const auto header = metagfx::FormatPlaceableHeader(c.bounds, c.perInch, c.leastPerInch, &problem);
        ASSERT_TRUE(header) << problem;
        const auto read = gdi::ReadPlaceableHeader(std::as_bytes(std::span(*header)));
        ASSERT_TRUE(read);
        EXPECT_EQ((std::array<LONG, 4> { read->left, read->top, read->right, read->bottom }),
            (std::array<LONG, 4> { c.box.left, c.box.top, c.box.right, c.box.bottom }));
        EXPECT_EQ(read->unitsPerInch, c.unitsPerInch);
        EXPECT_EQ(read->checksum, read->computed);
    }
    const struct {
        const char* what;
        RECT bounds;
        int perInch, leastPerInch;
        const char* says;
    } refusals[] = {
        { "past the picture's own units", { 0, 0, 32768, 1 }, 96, 96, "16-bit" },
        { "past 0.01 mm", { 0, 0, 1, 40000 }, 2540, 2540, "16-bit" },
        { "past 32 bits", { 0, 0, INT_MAX, 1 }, 1, 1, "16-bit" },
        { "no units per inch", { 0, 0, 10, 10 }, 0, 96, "units per inch" },
        { "too many units per inch", { 0, 0, 10, 10 }, 96, 65536, "units per inch" },
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.what);
        std::string problem;
        EXPECT_FALSE(metagfx::FormatPlaceableHeader(r.bounds, r.perInch, r.leastPerInch, &problem));
        EXPECT_NE(problem.find(r.says), std::string::npos) << problem;
    }
}

// WriteWMF's box is in 0.01 mm; past what 2,540 units per inch hold it goes down to the units of
// the metafile's window, and without a window it writes nothing rather than a box cut short.
TEST_F(MetafileFiles, WrittenBoxesFitTheHeader)
{
    const HMETAFILE windowed = metatest::WmfOf(metatest::WmfBytes(metatest::FilledWindow()));
    const HMETAFILE bare = metatest::WmfOf(metatest::WmfBytes({ { META_RECTANGLE, { 100, 100, 0, 0 } } }));
    ASSERT_TRUE(windowed && bare);
    // A window of 100 units over a metre is 2.54 units to the inch, 3 rounded.
    RECT metre { 0, 0, 100000, 100000 };
    BOOL result = FALSE;
    const Bytes file = Written(windowed, &metre, &result);
    EXPECT_TRUE(result);
    const auto read = gdi::ReadPlaceableHeader(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->unitsPerInch, 831);
    EXPECT_EQ(read->right, 32717);
    EXPECT_EQ(read->bottom, 32717);
    const HFILE out = _lcreat("bare.wmf", 0);
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(WriteWMF(out, bare, &metre));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ARITHMETIC_OVERFLOW));
    _lclose(out);
    EXPECT_TRUE(testkit::ReadWhole<Bytes>(Posix("bare.wmf")).empty());
    DeleteMetaFile(windowed);
    DeleteMetaFile(bare);
}

TEST_F(MetafileFiles, ReadsEachKindAndLeavesTheFileBehindIt)
{
    const Bytes bits = metatest::WmfBytes(metatest::FilledWindow());
    const auto placeable = *metagfx::FormatPlaceableHeader(RECT { 0, 0, 2000, 1000 }, 2540, 2540);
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

// A failed write fails the file, with the write's reason as the last error (releasing the bits
// after it must not clear it), for both forms.
TEST_F(MetafileFiles, AFailedWriteFailsTheWholeFile)
{
    const HMETAFILE wmf = metatest::WmfOf(metatest::WmfBytes(metatest::FilledWindow()));
    RECT box { 0, 0, 100, 100 };
    kernel::ScopedFaults faults;
    for (int failing : { 1, 2 }) { // the placeable header, then the metafile's bytes
        SCOPED_TRACE(failing);
        kernel::InjectFault(kernel::Fault::FileWrite, failing);
        BOOL result = TRUE;
        DWORD error = ERROR_SUCCESS;
        Written(wmf, &box, &result, &error);
        EXPECT_FALSE(result);
        EXPECT_EQ(error, static_cast<DWORD>(ERROR_WRITE_FAULT));
    }
    const HDC recording = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    Ellipse(recording, 0, 0, 40, 20);
    const HENHMETAFILE emf = CloseEnhMetaFile(recording);
    const HFILE file = _lcreat("out.emf", 0);
    kernel::InjectFault(kernel::Fault::FileWrite, 1);
    EXPECT_FALSE(WriteEMF(file, emf));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WRITE_FAULT));
    _lclose(file);
    DeleteEnhMetaFile(emf);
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
