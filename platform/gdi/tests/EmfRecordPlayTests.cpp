// Enhanced metafiles recorded and played: the drawing families give the same pixels played from
// a metafile as drawn directly; the header describes what was recorded; files are written when
// the recording closes.
#include "EmfPlayer.h"
#include "MetafileDrawCases.h"

#include <win32/Files.h>
#include <win32/GdiEnhMetafiles.h>
#include <win32/Strings.h>

#include <pravane/gdi/MetafileRecords.h>
#include <testkit/FileBytes.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>
#include <string>

namespace {

using namespace metafile_cases;

// Families only the enhanced form records: masked blits, palettes, text beyond ASCII, world
// transforms.
const DrawCase kEnhancedCases[] = {
    { "masked blits",
        [](HDC dc) {
            gdi::GdiObject<HDC> source(CreateCompatibleDC(dc));
            gdi::GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(dc, 16, 16));
            gdi::ScopedSelect select(source.Get(), bitmap.Get());
            DrawQuarters(source.Get());
            const WORD rows[16] = { 0xF0F0, 0x0F0F, 0xF0F0, 0x0F0F, 0xFF00, 0x00FF, 0xFF00, 0x00FF, 0xAAAA,
                0x5555, 0xAAAA, 0x5555, 0xFFFF, 0, 0xFFFF, 0 };
            gdi::GdiObject<HBITMAP> mask(CreateBitmap(16, 16, 1, 1, rows));
            SelectObject(dc, GetStockObject(GRAY_BRUSH));
            MaskBlt(dc, 4, 4, 16, 16, source.Get(), 0, 0, mask.Get(), 0, 0, MAKEROP4(SRCCOPY, PATCOPY));
            MaskBlt(dc, 30, 30, 12, 12, nullptr, 0, 0, mask.Get(), 2, 2, MAKEROP4(PATCOPY, DSTINVERT));
        } },
    { "palettes",
        [](HDC dc) {
            std::vector<uint8_t> storage(sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY));
            auto* logical = reinterpret_cast<LOGPALETTE*>(storage.data());
            logical->palVersion = 0x300;
            logical->palNumEntries = 2;
            logical->palPalEntry[0] = { 10, 200, 30, 0 };
            logical->palPalEntry[1] = { 200, 20, 90, 0 };
            gdi::GdiObject<HPALETTE> palette(CreatePalette(logical));
            SelectPalette(dc, palette.Get(), FALSE);
            RealizePalette(dc);
            gdi::GdiObject<HBRUSH> brush(CreateSolidBrush(0x01000001)); // entry 1 of the DC's palette
            RECT rc { 4, 4, 40, 40 };
            FillRect(dc, &rc, brush.Get());
            SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
        } },
    { "text beyond ASCII",
        [](HDC dc) {
            gdi::GdiObject<HFONT> font(
                CreateFontA(16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "Arial"));
            gdi::ScopedSelect select(dc, font.Get());
            TextOutA(dc, 2, 2, "Caf\xE9 \xC5\xF1", 7);
            const INT dx[] = { 9, 9, 9, 9 };
            ExtTextOutA(dc, 2, 30, 0, nullptr, "\xE0\xE9\xEE\xF5", 4, dx);
        } },
    { "world transforms",
        [](HDC dc) {
            SetGraphicsMode(dc, GM_ADVANCED);
            gdi::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 2, RGB(0, 0, 160)));
            gdi::ScopedSelect select(dc, pen.Get());
            const XFORM scaled { 1.5f, 0, 0, 0.75f, 4, 6 };
            SetWorldTransform(dc, &scaled);
            Ellipse(dc, 2, 2, 30, 30);
            const XFORM turned { 0.8f, 0.6f, -0.6f, 0.8f, 20, 0 }; // about 37 degrees
            ModifyWorldTransform(dc, &turned, MWT_LEFTMULTIPLY);
            Rectangle(dc, 4, 4, 24, 16);
            ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
            SetGraphicsMode(dc, GM_COMPATIBLE);
            Rectangle(dc, 50, 50, 60, 60);
        } },
};

HENHMETAFILE Record(void (*draw)(HDC), const RECT* frame = nullptr, const char* file = nullptr)
{
    HDC meta = CreateEnhMetaFileA(nullptr, file, frame, nullptr);
    EXPECT_TRUE(meta);
    draw(meta);
    return CloseEnhMetaFile(meta);
}

std::vector<uint32_t> Played(HENHMETAFILE hemf)
{
    Canvas canvas;
    EXPECT_TRUE(PlayEnhMetaFile(canvas.dc(), hemf, nullptr));
    return canvas.Pixels();
}

ENHMETAHEADER HeaderOf(HENHMETAFILE hemf)
{
    ENHMETAHEADER header {};
    EXPECT_EQ(GetEnhMetaFileHeader(hemf, sizeof header, &header), sizeof header);
    return header;
}

TEST(EmfRecordPlay, PlayingGivesThePixelsOfDrawingDirectly)
{
    std::vector<DrawCase> cases(std::begin(kDrawCases), std::end(kDrawCases));
    cases.insert(cases.end(), std::begin(kEnhancedCases), std::end(kEnhancedCases));
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas direct;
        c.draw(direct.dc());
        HENHMETAFILE hemf = Record(c.draw);
        ASSERT_TRUE(hemf);
        EXPECT_EQ(Played(hemf), direct.Pixels());
        // Played into another recording, the records are the destination's own and draw alike.
        HDC again = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(PlayEnhMetaFile(again, hemf, nullptr));
        HENHMETAFILE copy = CloseEnhMetaFile(again);
        ASSERT_TRUE(copy);
        EXPECT_EQ(Played(copy), direct.Pixels());
        DeleteEnhMetaFile(copy);
        DeleteEnhMetaFile(hemf);
    }
}

// A recording DC does not map, so the advances of a text record are the font's own in logical
// units whatever mapping the recording sets (here one whose viewport stays a single pixel).
TEST(EmfRecordPlay, TextAdvancesAreTheFontsLogicalOnes)
{
    const auto font = [] {
        return CreateFontA(-300, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    };
    HDC meta = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(meta);
    SetMapMode(meta, MM_ANISOTROPIC);
    SetWindowExtEx(meta, 4000, 3000, nullptr);
    gdi::GdiObject<HFONT> recorded(font());
    SelectObject(meta, recorded.Get());
    TextOutA(meta, 200, 1900, "Scaled", 6);
    SelectObject(meta, GetStockObject(SYSTEM_FONT));
    HENHMETAFILE hemf = CloseEnhMetaFile(meta);
    ASSERT_TRUE(hemf);

    std::vector<uint8_t> bits(GetEnhMetaFileBits(hemf, 0, nullptr));
    GetEnhMetaFileBits(hemf, static_cast<UINT>(bits.size()), bits.data());
    DeleteEnhMetaFile(hemf);
    std::vector<int32_t> advances;
    kernel::ByteReader in(bits);
    for (gdi::EmfRecord record; !gdi::ReadEmfRecord(in, record);) {
        if (record.type == EMR_EXTTEXTOUTW) {
            // Bounds, graphics mode, scales, the reference point, then the text's count, its
            // offset, options, rectangle and its advances' offset.
            gdi::EmfFields f(record.bytes);
            uint32_t count = 0, offString = 0, options = 0, offDx = 0;
            ASSERT_TRUE(f.Skip(36) && f.Unsigned(count) && f.Unsigned(offString) && f.Unsigned(options)
                && f.Skip(16) && f.Unsigned(offDx));
            advances = f.IntsAt(offDx, count).value_or(std::vector<int32_t> {});
        }
    }

    Canvas plain;
    gdi::GdiObject<HFONT> measured(font());
    gdi::ScopedSelect select(plain.dc(), measured.Get());
    INT ends[6] = {};
    SIZE extent {};
    ASSERT_TRUE(GetTextExtentExPointA(plain.dc(), "Scaled", 6, 0, nullptr, ends, &extent));
    ASSERT_EQ(advances.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(advances[i], ends[i] - (i ? ends[i - 1] : 0)) << i;
}

// Each family is written in the records that carry it: pictures inside the blit and brush
// records, palettes created and selected, text in UTF-16.
TEST(EmfRecordPlay, FamiliesAreWrittenAsTheirRecords)
{
    const struct {
        const char* name;
        std::vector<DWORD> types;
    } expected[] = {
        { "pattern brushes", { EMR_CREATEMONOBRUSH, EMR_CREATEDIBPATTERNBRUSHPT } },
        { "fills, frames and edges", { EMR_CREATEDIBPATTERNBRUSHPT } }, // the focus frame's checker
        { "blits", { EMR_BITBLT, EMR_STRETCHBLT } },
        { "masked blits", { EMR_MASKBLT } },
        { "palettes", { EMR_CREATEPALETTE, EMR_SELECTPALETTE, EMR_REALIZEPALETTE } },
        { "text", { EMR_EXTTEXTOUTW } },
    };
    std::vector<DrawCase> cases(std::begin(kDrawCases), std::end(kDrawCases));
    cases.insert(cases.end(), std::begin(kEnhancedCases), std::end(kEnhancedCases));
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        const auto found = std::find_if(
            cases.begin(), cases.end(), [&](const DrawCase& c) { return std::string(c.name) == e.name; });
        ASSERT_NE(found, cases.end());
        HENHMETAFILE hemf = Record(found->draw);
        ASSERT_TRUE(hemf);
        std::set<DWORD> types;
        HDC screen = CreateCompatibleDC(nullptr);
        EnumEnhMetaFile(
            screen, hemf,
            [](HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM p) {
                reinterpret_cast<std::set<DWORD>*>(p)->insert(r->iType);
                return 1;
            },
            &types, nullptr);
        DeleteDC(screen);
        for (DWORD type : e.types)
            EXPECT_TRUE(types.count(type)) << "record type " << type;
        EXPECT_FALSE(types.count(EMR_EXTTEXTOUTA));
        DeleteEnhMetaFile(hemf);
    }
}

// The header: bounds of what was drawn in the reference device's pixels (inclusive), the frame
// as given, the records and bytes counted, and the table's slots with slot 0.
TEST(EmfRecordPlay, HeaderDescribesTheRecording)
{
    const RECT frame { 0, 0, 2000, 1000 };
    HENHMETAFILE hemf = Record(
        [](HDC dc) {
            HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
            HGDIOBJ old = SelectObject(dc, pen);
            Rectangle(dc, 10, 20, 50, 60);
            SelectObject(dc, GetStockObject(BLACK_BRUSH));
            HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
            SelectObject(dc, brush);
            MoveToEx(dc, 5, 30, nullptr);
            LineTo(dc, 70, 40);
            SelectObject(dc, old);
            DeleteObject(pen);
        },
        &frame);
    ASSERT_TRUE(hemf);
    const ENHMETAHEADER h = HeaderOf(hemf);
    EXPECT_EQ(h.iType, static_cast<DWORD>(EMR_HEADER));
    EXPECT_EQ(h.dSignature, static_cast<DWORD>(ENHMETA_SIGNATURE));
    EXPECT_EQ(h.rclBounds.left, 5);
    EXPECT_EQ(h.rclBounds.top, 20);
    EXPECT_EQ(h.rclBounds.right, 70);
    EXPECT_EQ(h.rclBounds.bottom, 59);
    EXPECT_EQ(h.rclFrame.right, 2000);
    EXPECT_EQ(h.rclFrame.bottom, 1000);
    EXPECT_EQ(h.nBytes, GetEnhMetaFileBits(hemf, 0, nullptr));
    EXPECT_EQ(h.nHandles, 3); // slot 0, the pen's, the brush's
    // Header; create and select the pen; rectangle; stock brush; create and select the brush;
    // move; line; select the stock pen; delete the pen; end.
    EXPECT_EQ(h.nRecords, 12u);

    // Each record's type once, in order, as an enumeration sees them.
    std::vector<DWORD> types;
    HDC screen = CreateCompatibleDC(nullptr);
    EXPECT_TRUE(EnumEnhMetaFile(
        screen, hemf,
        [](HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM p) {
            reinterpret_cast<std::vector<DWORD>*>(p)->push_back(r->iType);
            return 1;
        },
        &types, nullptr));
    DeleteDC(screen);
    const std::vector<DWORD> expected { EMR_HEADER, EMR_CREATEPEN, EMR_SELECTOBJECT, EMR_RECTANGLE,
        EMR_SELECTOBJECT, EMR_CREATEBRUSHINDIRECT, EMR_SELECTOBJECT, EMR_MOVETOEX, EMR_LINETO,
        EMR_SELECTOBJECT, EMR_DELETEOBJECT, EMR_EOF };
    EXPECT_EQ(types, expected);
    DeleteEnhMetaFile(hemf);
}

// Without a frame the header's frame is the bounds in 0.01 mm of the reference device (by its
// micrometres, which the players place it by); a
// description is kept after the header.
TEST(EmfRecordPlay, FrameDefaultsToTheBoundsAndDescriptionIsKept)
{
    HDC meta = CreateEnhMetaFileA(nullptr, nullptr, nullptr, "App\0Picture\0");
    ASSERT_TRUE(meta);
    Rectangle(meta, 0, 0, 100, 50);
    HENHMETAFILE hemf = CloseEnhMetaFile(meta);
    ASSERT_TRUE(hemf);
    const ENHMETAHEADER h = HeaderOf(hemf);
    EXPECT_EQ(h.rclFrame.left, 0);
    EXPECT_EQ(h.rclFrame.right, 100 * h.szlMicrometers.cx / (h.szlDevice.cx * 10) - 1);
    EXPECT_EQ(h.nDescription, 13u);
    std::vector<BYTE> bytes(GetEnhMetaFileBits(hemf, 0, nullptr));
    GetEnhMetaFileBits(hemf, static_cast<UINT>(bytes.size()), bytes.data());
    ASSERT_GE(bytes.size(), h.offDescription + 26);
    EXPECT_EQ(bytes[h.offDescription + 8], 'P');
    EXPECT_EQ(bytes[h.offDescription + 9], 0);
    DeleteEnhMetaFile(hemf);
    EXPECT_EQ(CloseEnhMetaFile(CreateCompatibleDC(nullptr)), nullptr);
}

// A picture of W x H pixels recorded as charttool records a chart (a frame at 96 to the inch,
// drawn onto as many pixels of the reference device) or without a frame plays to exactly its
// pixels: the header's micrometres place the frame on them, where its whole millimetres would
// make it up to 0.1 % larger (8 pixels at 8,000). A header without the second extension (an
// original one, or one whose description starts in its place) is placed by the millimetres.
TEST(EmfRecordPlay, AFrameOfPixelsPlaysToExactlyThosePixels)
{
    const auto sides = [](const RECT& r) { return std::array<LONG, 4> { r.left, r.top, r.right, r.bottom }; };
    struct Case {
        SIZE size;
        bool framed;
        RECT byMillimetres; // the frame in pixels without the header's micrometres
    };
    const Case cases[] = {
        { { 2000, 2000 }, true, { 0, 0, 2000, 2002 } },
        { { 300, 8000 }, true, { 0, 0, 300, 8008 } },
        { { 8000, 300 }, true, { 0, 0, 7998, 300 } },
        { { 300, 8000 }, false, { 0, 0, 300, 8008 } },
    };
    for (const Case& c : cases) {
        const auto [width, height] = c.size;
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + (c.framed ? " framed" : ""));
        const RECT frame { 0, 0, MulDiv(width, 2540, 96), MulDiv(height, 2540, 96) };
        HDC meta = CreateEnhMetaFileA(nullptr, nullptr, c.framed ? &frame : nullptr, "test\0picture\0");
        ASSERT_TRUE(meta);
        SetMapMode(meta, MM_ANISOTROPIC);
        SetWindowExtEx(meta, width, height, nullptr);
        SetViewportExtEx(meta, width, height, nullptr); // the reference device is at 96 to the inch
        PatBlt(meta, 0, 0, width, height, BLACKNESS);
        HENHMETAFILE hemf = CloseEnhMetaFile(meta);
        ASSERT_TRUE(hemf);
        const RECT picture { 0, 0, width, height };
        EXPECT_EQ(sides(gdi::emf::FrameInPixels(HeaderOf(hemf))), sides(picture));
        testkit::PixelCanvas canvas(width + 4, height + 4);
        ASSERT_TRUE(canvas.dc());
        EXPECT_TRUE(PlayEnhMetaFile(canvas.dc(), hemf, &picture));
        EXPECT_EQ(sides(canvas.InkBox()), sides(picture));
        const std::vector<uint32_t> pixels = canvas.Pixels();
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0u), int64_t(width) * height);

        std::vector<uint8_t> bytes(GetEnhMetaFileBits(hemf, 0, nullptr));
        GetEnhMetaFileBits(hemf, static_cast<UINT>(bytes.size()), bytes.data());
        DeleteEnhMetaFile(hemf);
        constexpr size_t kOriginalHeader = 88;
        constexpr size_t kDescriptionAt = 64; // its offset's field
        // The description said to start at 88, where the extensions would be.
        std::vector<uint8_t> described = bytes;
        testkit::PatchLE(described, kDescriptionAt, uint32_t(kOriginalHeader));
        // An original header: the extensions taken out, the record's size (at 4) and the file's
        // (at 48) made good.
        std::vector<uint8_t> original = bytes;
        const size_t extensions = sizeof(ENHMETAHEADER) - kOriginalHeader;
        original.erase(original.begin() + kOriginalHeader, original.begin() + sizeof(ENHMETAHEADER));
        testkit::PatchLE(original, 4, uint32_t(kernel::LoadLE<uint32_t>(bytes.data() + 4) - extensions));
        testkit::PatchLE(original, 48, uint32_t(bytes.size() - extensions));
        testkit::PatchLE(original, kDescriptionAt, uint32_t(kOriginalHeader));
        for (const std::vector<uint8_t>* header : { &described, &original }) {
            HENHMETAFILE older = SetEnhMetaFileBits(static_cast<UINT>(header->size()), header->data());
            ASSERT_TRUE(older);
            const ENHMETAHEADER h = HeaderOf(older);
            EXPECT_EQ(h.szlMicrometers.cx, 0);
            EXPECT_EQ(sides(gdi::emf::FrameInPixels(h)), sides(c.byMillimetres));
            DeleteEnhMetaFile(older);
        }
    }
}

TEST(EmfRecordPlay, FileIsWrittenAtCloseAndReadsBack)
{
    const std::string path = (std::filesystem::temp_directory_path() / "emf-record-test.emf").string();
    const DrawCase& figures = kDrawCases[3];
    HENHMETAFILE hemf = Record(figures.draw, nullptr, path.c_str());
    ASSERT_TRUE(hemf);
    HENHMETAFILE read = GetEnhMetaFileA(path.c_str());
    ASSERT_TRUE(read);
    EXPECT_EQ(GetEnhMetaFileBits(read, 0, nullptr), GetEnhMetaFileBits(hemf, 0, nullptr));
    Canvas direct;
    figures.draw(direct.dc());
    EXPECT_EQ(Played(read), direct.Pixels());
    DeleteEnhMetaFile(read);
    DeleteEnhMetaFile(hemf);
    std::filesystem::remove(path);

    // A file that cannot be written fails the close.
    HDC meta = CreateEnhMetaFileA(nullptr, "/nonexistent-dir/x.emf", nullptr, nullptr);
    ASSERT_TRUE(meta);
    EXPECT_EQ(CloseEnhMetaFile(meta), nullptr);
}

} // namespace
