// Windows metafile bytes: the records the recorder writes, checked against hand-computed bytes;
// the object table as EnumMetaFile shows it; files with and without the placeable header, their
// metafile taken up to its stated size or the file's end; and damaged metafiles, refused whole
// or played without harm.
#include "MetafileDrawCases.h"

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/MetafileFile.h>
#include <pravane/kernel/ByteOrder.h>
#include <testkit/FileBytes.h>
#include <testkit/TempFolderTest.h>
#include <win32/Gdi.h>
#include <win32/WinError.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace {

// Text colour, a move, a dashed pen (slot 0) and a line, the stock black pen (slot 1), the dashed
// pen deleted, a blue brush taking the freed slot 0, a rectangle, the end.
constexpr std::array<BYTE, 146> kRecorded {
    1, 0, 9, 0, 0, 3, 73, 0, 0, 0, 2, 0, 8, 0, 0, 0, 0, 0, // header: 73 words, 2 objects, largest 8
    5, 0, 0, 0, 0x09, 0x02, 1, 2, 3, 0, // SETTEXTCOLOR RGB(1, 2, 3)
    5, 0, 0, 0, 0x14, 0x02, 20, 0, 10, 0, // MOVETO y 20, x 10
    8, 0, 0, 0, 0xFA, 0x02, 1, 0, 2, 0, 0, 0, 0xFF, 0, 0, 0, // CREATEPENINDIRECT dash, 2, red
    4, 0, 0, 0, 0x2D, 0x01, 0, 0, // SELECTOBJECT 0
    5, 0, 0, 0, 0x13, 0x02, 40, 0, 30, 0, // LINETO y 40, x 30
    8, 0, 0, 0, 0xFA, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // CREATEPENINDIRECT solid, 0, black
    4, 0, 0, 0, 0x2D, 0x01, 1, 0, // SELECTOBJECT 1
    4, 0, 0, 0, 0xF0, 0x01, 0, 0, // DELETEOBJECT 0
    7, 0, 0, 0, 0xFC, 0x02, 0, 0, 0, 0, 0xFF, 0, 0, 0, // CREATEBRUSHINDIRECT solid blue
    4, 0, 0, 0, 0x2D, 0x01, 0, 0, // SELECTOBJECT 0
    7, 0, 0, 0, 0x1B, 0x04, 4, 0, 3, 0, 2, 0, 1, 0, // RECTANGLE bottom, right, top, left
    3, 0, 0, 0, 0, 0, // end
};
static_assert(kRecorded.size() == 73 * 2);

void DrawRecorded(HDC dc)
{
    SetTextColor(dc, RGB(1, 2, 3));
    MoveToEx(dc, 10, 20, nullptr);
    HPEN pen = CreatePen(PS_DASH, 2, RGB(255, 0, 0));
    SelectObject(dc, pen);
    LineTo(dc, 30, 40);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(dc, brush);
    Rectangle(dc, 1, 2, 3, 4);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}

std::vector<BYTE> Bits(HMETAFILE hmf)
{
    std::vector<BYTE> bytes(GetMetaFileBitsEx(hmf, 0, nullptr));
    GetMetaFileBitsEx(hmf, static_cast<UINT>(bytes.size()), bytes.data());
    return bytes;
}

TEST(WmfFormat, RecordsAreWrittenAsTheFormatLaysThemOut)
{
    HDC meta = CreateMetaFileA(nullptr);
    DrawRecorded(meta);
    // The brush is deleted after the close here, so that the last records stay as listed.
    HMETAFILE hmf = CloseMetaFile(meta);
    ASSERT_TRUE(hmf);
    const std::vector<BYTE> bytes = Bits(hmf);
    // Selecting the white brush back and deleting the blue one add two records before the end.
    ASSERT_GE(bytes.size(), kRecorded.size());
    EXPECT_TRUE(std::equal(kRecorded.begin() + 18, kRecorded.end() - 6, bytes.begin() + 18));
    DeleteMetaFile(hmf);
}

struct Enumerated {
    std::vector<WORD> functions;
    DWORD brushSlotKind = 0;
    int objects = 0;
};

TEST(WmfFormat, EnumerationHandsOutEachRecordAndTheObjectTable)
{
    HMETAFILE hmf = SetMetaFileBitsEx(kRecorded.size(), kRecorded.data());
    ASSERT_TRUE(hmf);
    HDC meta = CreateMetaFileA(nullptr);
    Enumerated seen;
    auto proc = [](HDC hdc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM param) -> int {
        auto& out = *reinterpret_cast<Enumerated*>(param);
        out.functions.push_back(record->rdFunction);
        out.objects = objects;
        PlayMetaFileRecord(hdc, table, record, static_cast<UINT>(objects));
        if (record->rdFunction == META_CREATEBRUSHINDIRECT)
            out.brushSlotKind = GetObjectType(table->objectHandle[0]);
        return 1;
    };
    EXPECT_TRUE(EnumMetaFile(meta, hmf, proc, reinterpret_cast<LPARAM>(&seen)));
    const std::vector<WORD> expected { META_SETTEXTCOLOR, META_MOVETO, META_CREATEPENINDIRECT,
        META_SELECTOBJECT, META_LINETO, META_CREATEPENINDIRECT, META_SELECTOBJECT, META_DELETEOBJECT,
        META_CREATEBRUSHINDIRECT, META_SELECTOBJECT, META_RECTANGLE, META_EOF };
    EXPECT_EQ(seen.functions, expected);
    EXPECT_EQ(seen.objects, 2);
    EXPECT_EQ(seen.brushSlotKind, static_cast<DWORD>(OBJ_BRUSH)); // the freed slot 0 reused

    // Re-recorded, the records come out under the recording DC's own table, between the save
    // and restore that playback puts around them.
    HMETAFILE again = CloseMetaFile(meta);
    const std::vector<BYTE> bytes = Bits(again);
    ASSERT_GT(bytes.size(), 30u);
    EXPECT_EQ(bytes[22], 0x1E); // META_SAVEDC first
    EXPECT_NE(
        std::search(bytes.begin(), bytes.end(), kRecorded.begin() + 18, kRecorded.end() - 6), bytes.end());

    // A procedure that answers 0 stops the enumeration.
    int calls = 0;
    auto stop = [](HDC, HANDLETABLE*, METARECORD*, int, LPARAM param) -> int {
        ++*reinterpret_cast<int*>(param);
        return 0;
    };
    HDC screen = CreateCompatibleDC(nullptr);
    EXPECT_FALSE(EnumMetaFile(screen, hmf, stop, reinterpret_cast<LPARAM>(&calls)));
    EXPECT_EQ(calls, 1);
    DeleteDC(screen);
    DeleteMetaFile(again);
    DeleteMetaFile(hmf);
}

using WmfFileTest = testkit::TempFolderTest;

TEST_F(WmfFileTest, FilesAreWrittenOnCloseAndReadWithOrWithoutThePlaceableHeader)
{
    HDC meta = CreateMetaFileA("drawing.wmf");
    Rectangle(meta, 0, 0, 10, 10);
    HMETAFILE hmf = CloseMetaFile(meta);
    ASSERT_TRUE(hmf);
    const std::string written = ReadText("drawing.wmf");
    ASSERT_GT(written.size(), 18u);
    EXPECT_EQ(written[0], 2); // on disk
    HMETAFILE read = GetMetaFileA("drawing.wmf");
    ASSERT_TRUE(read);
    EXPECT_EQ(Bits(read).size(), written.size());

    // key, handle, bounds 0 0 100 50, 1440 per inch, reserved, checksum of the ten words before
    std::array<WORD, 11> placeable { 0xCDD7, 0x9AC6, 0, 0, 0, 100, 50, 1440, 0, 0, 0 };
    for (int i = 0; i < 10; ++i)
        placeable[10] ^= placeable[i];
    std::string withHeader(reinterpret_cast<const char*>(placeable.data()), 22);
    WriteText("placed.wmf",
        withHeader + std::string(reinterpret_cast<const char*>(kRecorded.data()), kRecorded.size()));
    HMETAFILE placed = GetMetaFileA("placed.wmf");
    ASSERT_TRUE(placed);
    EXPECT_EQ(Bits(placed), std::vector<BYTE>(kRecorded.begin(), kRecorded.end()));

    EXPECT_EQ(GetMetaFileA("missing.wmf"), nullptr);
    WriteText("text.wmf", "not a metafile at all");
    EXPECT_EQ(GetMetaFileA("text.wmf"), nullptr);
    for (HMETAFILE h : { hmf, read, placed })
        DeleteMetaFile(h);
}

// A metafile file: the metafile after a placeable header, up to its stated size or the file's
// end, stating the size taken; files that hold none give nothing.
TEST(WmfFormat, FilesGiveTheMetafileBehindAPlaceableHeaderAndWithinTheFile)
{
    using Bytes = std::vector<BYTE>;
    const Bytes recorded(kRecorded.begin(), kRecorded.end());
    const Bytes placeable { 0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 100, 0, 50, 0, 0xA0, 0x05, 0, 0, 0, 0,
        0, 0 };
    auto stating = [](Bytes bytes, uint32_t words) {
        testkit::PatchLE(bytes, 6, words);
        return bytes;
    };
    auto join = [](Bytes a, const Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* what;
        Bytes file;
        bool gives; // the recorded metafile
    };
    const Case cases[] = {
        { "plain", recorded, true },
        { "placeable", join(placeable, recorded), true },
        { "size counting the placeable header", join(placeable, stating(recorded, 73 + 11)), true },
        { "size past the end, an odd byte after", join(stating(recorded, 0xFFFFFFFF), { 0 }), true },
        { "bytes after the stated size", join(recorded, { 1, 2, 3 }), true },
        { "size smaller than the header", stating(recorded, 8), false },
        { "placeable header alone", placeable, false },
        { "placeable key cut short", Bytes(placeable.begin(), placeable.begin() + 10), false },
        { "placeable header before text", join(placeable, Bytes(40, 'x')), false },
        { "empty", {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<Bytes> metafile = gdi::WmfOfFile(std::as_bytes(std::span(c.file)));
        EXPECT_EQ(metafile.has_value(), c.gives);
        if (metafile && c.gives) {
            EXPECT_EQ(*metafile, recorded);
        }
    }
}

// A file that ends before its stated size is whole only when its records end with the end record
// (as from writers that count the placeable header in the size); cut anywhere else, at a record's
// end or within one, it is cut short: the readers that take a file refuse it, saying by how much.
TEST_F(WmfFileTest, AFileCutShortOfItsStatedSizeIsNamed)
{
    using Bytes = std::vector<BYTE>;
    const Bytes recorded(kRecorded.begin(), kRecorded.end());
    std::vector<size_t> cuts;
    for (size_t at = gdi::kWmfHeaderBytes; at < recorded.size();
         at += 2 * size_t { kernel::LoadLE<uint32_t>(recorded.data() + at) }) {
        cuts.push_back(at);
        cuts.push_back(at + 4);
    }
    ASSERT_GT(cuts.size(), 4u);
    for (const size_t cut : cuts) {
        SCOPED_TRACE(cut);
        const Bytes file(recorded.begin(), recorded.begin() + static_cast<std::ptrdiff_t>(cut));
        const auto bytes = std::as_bytes(std::span(file));
        const std::optional<gdi::WmfFileContents> contents = gdi::ReadWmfFile(bytes);
        ASSERT_TRUE(contents);
        ASSERT_TRUE(contents->cutShort);
        EXPECT_EQ(contents->cutShort->stated, recorded.size());
        EXPECT_EQ(contents->cutShort->there, cut);
        gdi::WmfShortfall said;
        EXPECT_FALSE(gdi::WmfOfFile(bytes, &said));
        EXPECT_EQ(said.there, cut);
        EXPECT_FALSE(gdi::PlacedWmfOfFile(bytes));
        WriteText("cut.wmf", std::string(file.begin(), file.end()));
        EXPECT_EQ(GetMetaFileA("cut.wmf"), nullptr);
    }
    const std::optional<gdi::WmfFileContents> whole = gdi::ReadWmfFile(std::as_bytes(std::span(recorded)));
    ASSERT_TRUE(whole);
    EXPECT_FALSE(whole->cutShort);
}

// Another program reads what the recorder writes: the outside converter to SVG finds the shapes
// and the text drawn.
TEST_F(WmfFileTest, AnOutsideReaderFindsTheShapesDrawn)
{
    if (std::system("command -v wmf2svg >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "wmf2svg (libwmf-bin) is not installed";
    HDC meta = CreateMetaFileA("outside.wmf");
    gdi::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 3, RGB(200, 0, 0)));
    gdi::GdiObject<HBRUSH> brush(CreateSolidBrush(RGB(0, 120, 250)));
    gdi::GdiObject<HFONT> font(CreateFontA(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"));
    SelectObject(meta, pen.Get());
    SelectObject(meta, brush.Get());
    SelectObject(meta, font.Get());
    Rectangle(meta, 10, 10, 200, 120);
    Ellipse(meta, 220, 10, 400, 150);
    const POINT triangle[] = { { 10, 300 }, { 100, 160 }, { 190, 300 } };
    Polygon(meta, triangle, 3);
    TextOutA(meta, 220, 200, "Hello", 5);
    HMETAFILE hmf = CloseMetaFile(meta);
    ASSERT_TRUE(hmf);
    DeleteMetaFile(hmf);
    ASSERT_EQ(
        std::system(("wmf2svg -o '" + Posix("outside.svg") + "' '" + Posix("outside.wmf") + "'").c_str()), 0);
    const std::string svg = ReadText("outside.svg");
    for (const char* shape : { "<rect", "<ellipse", "<polygon", ">Hello<" })
        EXPECT_NE(svg.find(shape), std::string::npos) << shape;
}

// A metafile of the given records after a header, and the end record.
std::vector<BYTE> Metafile(std::initializer_list<std::vector<BYTE>> records, WORD objects = 4)
{
    std::vector<BYTE> bytes { 1, 0, 9, 0, 0, 3, 0, 0, 0, 0, static_cast<BYTE>(objects), 0, 0, 0, 0, 0, 0, 0 };
    for (const auto& r : records)
        bytes.insert(bytes.end(), r.begin(), r.end());
    const std::vector<BYTE> end { 3, 0, 0, 0, 0, 0 };
    bytes.insert(bytes.end(), end.begin(), end.end());
    testkit::PatchLE(bytes, 6, static_cast<uint32_t>(bytes.size() / 2));
    return bytes;
}

TEST(WmfFormat, DamagedRecordChainsAreRefused)
{
    const struct {
        const char* fault;
        std::vector<BYTE> bytes;
    } cases[] = {
        { "record shorter than its header", Metafile({ { 2, 0, 0, 0, 0x13, 0x02 } }) },
        { "record past the end", Metafile({ { 0xFF, 0, 0, 0, 0x13, 0x02, 1, 0, 1, 0 } }) },
        { "size of 2^32 - 1 words", Metafile({ { 0xFF, 0xFF, 0xFF, 0xFF, 0x13, 0x02 } }) },
        { "record header cut short", std::vector<BYTE>(kRecorded.begin(), kRecorded.begin() + 18 + 4) },
        { "record cut short", std::vector<BYTE>(kRecorded.begin(), kRecorded.begin() + 18 + 7) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        EXPECT_EQ(SetMetaFileBitsEx(static_cast<UINT>(c.bytes.size()), c.bytes.data()), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    }
    // Without its end record a metafile ends with its bytes.
    HMETAFILE open = SetMetaFileBitsEx(kRecorded.size() - 6, kRecorded.data());
    EXPECT_TRUE(open);
    DeleteMetaFile(open);
}

TEST(WmfFormat, DamagedParametersFailPlaybackAndReadNothingOutside)
{
    // A 2×2 24-bit DIB header announcing 16 bytes of rows.
    const std::vector<BYTE> dibHeader { 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 16, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    std::vector<BYTE> stretchDib { 0, 0, 0, 0, 0x43, 0x0F, 0x20, 0, 0xCC, 0, 0, 0, 2, 0, 2, 0, 0, 0, 0, 0, 2,
        0, 2, 0, 0, 0, 0, 0 };
    stretchDib.insert(stretchDib.end(), dibHeader.begin(), dibHeader.end());
    stretchDib.insert(stretchDib.end(), 8, 0); // half the rows
    stretchDib[0] = static_cast<BYTE>(stretchDib.size() / 2);
    const struct {
        const char* fault;
        std::vector<BYTE> bytes;
    } cases[] = {
        { "polyline of more points than it holds",
            Metafile({ { 6, 0, 0, 0, 0x25, 0x03, 0xE8, 0x03, 1, 0, 2, 0 } }) },
        { "rectangle without its box", Metafile({ { 5, 0, 0, 0, 0x1B, 0x04, 1, 0, 2, 0 } }) },
        { "text longer than its record", Metafile({ { 5, 0, 0, 0, 0x21, 0x05, 0x40, 0, 'a', 'b' } }) },
        { "text of negative length",
            Metafile({ { 8, 0, 0, 0, 0x32, 0x0A, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 'a', 'b' } }) },
        { "region scans out of order",
            Metafile({ { 26, 0, 0, 0, 0xFF, 0x06, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 0, 0, 0, 0, 9, 0,
                9, 0, 2, 0, 5, 0, 9, 0, 1, 0, 3, 0, 2, 0, 2, 0, 0, 0, 4, 0, 1, 0, 3, 0, 2, 0 } }) },
        { "picture rows past the record", Metafile({ stretchDib }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        HMETAFILE hmf = SetMetaFileBitsEx(static_cast<UINT>(c.bytes.size()), c.bytes.data());
        ASSERT_TRUE(hmf);
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, 8, 8);
        HGDIOBJ old = SelectObject(dc, bitmap);
        EXPECT_FALSE(PlayMetaFile(dc, hmf));
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        DeleteMetaFile(hmf);
    }
}

// The old device-dependent bitmaps: a monochrome one is played, taking the text and background
// colours, in a blit and as a pattern brush; one of another depth, whose colours only the
// recording device knew, draws nothing.
TEST(WmfFormat, MonochromeDeviceBitmapsArePlayed)
{
    const std::vector<BYTE> colours[] = { { 5, 0, 0, 0, 0x09, 0x02, 200, 0, 0, 0 }, // SETTEXTCOLOR
        { 5, 0, 0, 0, 0x01, 0x02, 0, 0, 200, 0 } }; // SETBKCOLOR
    // BITBLT SRCCOPY of a 16×2 bitmap to (4, 5).
    const std::vector<BYTE> blit { 18, 0, 0, 0, 0x22, 0x09, 0x20, 0, 0xCC, 0, 0, 0, 0, 0, 2, 0, 16, 0, 5, 0,
        4, 0, 0, 0, 16, 0, 2, 0, 2, 0, 1, 1, 0xF0, 0x0F, 0xAA, 0x55 };
    // CREATEPATTERNBRUSH of an 8×8 bitmap, its selection and a PATCOPY of 20×20 at (30, 30).
    std::vector<BYTE> pattern { 27, 0, 0, 0, 0xF9, 0x01, 0, 0, 8, 0, 8, 0, 2, 0, 1, 1 };
    pattern.insert(pattern.end(), 4 + 18, 0);
    for (BYTE row : { 0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81 })
        pattern.insert(pattern.end(), { row, 0 });
    const std::vector<BYTE> select { 4, 0, 0, 0, 0x2D, 0x01, 0, 0 };
    const std::vector<BYTE> patBlt { 9, 0, 0, 0, 0x1D, 0x06, 0x21, 0, 0xF0, 0, 20, 0, 20, 0, 30, 0, 30, 0 };
    const std::vector<BYTE> bytes = Metafile({ colours[0], colours[1], blit, pattern, select, patBlt });
    HMETAFILE hmf = SetMetaFileBitsEx(static_cast<UINT>(bytes.size()), bytes.data());
    ASSERT_TRUE(hmf);
    metafile_cases::Canvas played;
    EXPECT_TRUE(PlayMetaFile(played.dc(), hmf));
    DeleteMetaFile(hmf);

    metafile_cases::Canvas direct;
    HDC dc = direct.dc();
    SetTextColor(dc, RGB(200, 0, 0));
    SetBkColor(dc, RGB(0, 0, 200));
    const BYTE blitRows[] = { 0xF0, 0x0F, 0xAA, 0x55 };
    gdi::GdiObject<HBITMAP> bitmap(CreateBitmap(16, 2, 1, 1, blitRows));
    gdi::GdiObject<HDC> source(CreateCompatibleDC(dc));
    {
        gdi::ScopedSelect selectBitmap(source.Get(), bitmap.Get());
        BitBlt(dc, 4, 5, 16, 2, source.Get(), 0, 0, SRCCOPY);
    }
    const WORD brushRows[] = { 0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81 };
    gdi::GdiObject<HBITMAP> brushBitmap(CreateBitmap(8, 8, 1, 1, brushRows));
    gdi::GdiObject<HBRUSH> brush(CreatePatternBrush(brushBitmap.Get()));
    {
        gdi::ScopedSelect selectBrush(dc, brush.Get());
        PatBlt(dc, 30, 30, 20, 20, PATCOPY);
    }
    EXPECT_EQ(played.Pixels(), direct.Pixels());

    std::vector<BYTE> deep = blit;
    deep[31] = 4; // four bits per pixel
    const std::vector<BYTE> deepBytes = Metafile({ deep });
    HMETAFILE deepMetafile = SetMetaFileBitsEx(static_cast<UINT>(deepBytes.size()), deepBytes.data());
    metafile_cases::Canvas untouched;
    EXPECT_TRUE(PlayMetaFile(untouched.dc(), deepMetafile));
    EXPECT_EQ(untouched.Pixels(), metafile_cases::Canvas().Pixels());
    DeleteMetaFile(deepMetafile);
}

// A metafile's RESTOREDC records cannot undo the playback's own save or the caller's states.
TEST(WmfFormat, RestoresAreRecordedCountedBackFromTheLatestSave)
{
    // The metafile plays on DCs with saves of their own, so an absolute level would name
    // another state there.
    HDC meta = CreateMetaFileA(nullptr);
    SaveDC(meta);
    SaveDC(meta);
    SaveDC(meta);
    EXPECT_TRUE(RestoreDC(meta, 2));
    EXPECT_TRUE(RestoreDC(meta, -1));
    HMETAFILE hmf = CloseMetaFile(meta);
    const std::vector<BYTE> bytes = Bits(hmf);
    ASSERT_EQ(bytes.size(), 18u + 3 * 6 + 2 * 8 + 6);
    const std::vector<BYTE> restores(bytes.begin() + 36, bytes.begin() + 52);
    EXPECT_EQ(restores,
        (std::vector<BYTE> { 4, 0, 0, 0, 0x27, 0x01, 0xFE, 0xFF, 4, 0, 0, 0, 0x27, 0x01, 0xFF, 0xFF }));
    DeleteMetaFile(hmf);
}

TEST(WmfFormat, RecordsCannotRestoreTheCallersSavedStates)
{
    const std::vector<BYTE> bytes = Metafile({
        { 5, 0, 0, 0, 0x09, 0x02, 1, 1, 1, 0 }, // SETTEXTCOLOR
        { 4, 0, 0, 0, 0x27, 0x01, 1, 0 }, // RESTOREDC 1: the caller's save
        { 4, 0, 0, 0, 0x27, 0x01, 0xFF, 0xFF }, // RESTOREDC -1: the playback's own
        { 5, 0, 0, 0, 0x09, 0x02, 2, 2, 2, 0 },
    });
    HMETAFILE hmf = SetMetaFileBitsEx(static_cast<UINT>(bytes.size()), bytes.data());
    ASSERT_TRUE(hmf);
    HDC dc = CreateCompatibleDC(nullptr);
    SetTextColor(dc, RGB(7, 7, 7));
    ASSERT_EQ(SaveDC(dc), 1);
    SetTextColor(dc, RGB(8, 8, 8));
    EXPECT_TRUE(PlayMetaFile(dc, hmf));
    EXPECT_EQ(GetTextColor(dc), RGB(8, 8, 8));
    EXPECT_TRUE(RestoreDC(dc, -1)); // the caller's save is still there
    EXPECT_EQ(GetTextColor(dc), RGB(7, 7, 7));
    DeleteDC(dc);
    DeleteMetaFile(hmf);
}

} // namespace
