// DIBs of every depth: colour tables, top-down and bottom-up rows, bit-field masks, and blits
// between DIB sections of different depths.
#include "GdiTestUtil.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// BITMAPINFO with room for a 256-entry table or three masks.
struct Info {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
};

Info MakeInfo(int width, int height, int bits, DWORD compression = BI_RGB)
{
    Info info {};
    info.header
        = { sizeof(BITMAPINFOHEADER), width, height, 1, static_cast<WORD>(bits), compression, 0, 0, 0, 0, 0 };
    return info;
}

constexpr uint32_t kColours[] = { 0x000000, 0xFFFFFF, 0xFF0000, 0x0000FF };

struct DepthCase {
    int bits;
    DWORD compression;
    DWORD masks[3];
    int colours; // how many of kColours the depth keeps exactly
};

constexpr DepthCase kDepths[] = {
    { 1, BI_RGB, {}, 2 },
    { 4, BI_RGB, {}, 4 },
    { 8, BI_RGB, {}, 4 },
    { 16, BI_RGB, {}, 4 },
    { 16, BI_BITFIELDS, { 0xF800, 0x07E0, 0x001F }, 4 },
    { 24, BI_RGB, {}, 4 },
    { 32, BI_RGB, {}, 4 },
    { 32, BI_BITFIELDS, { 0x000000FF, 0x0000FF00, 0x00FF0000 }, 4 },
};

// Round trip through every depth: GetDIBits of a 32-bit picture into the depth, then
// SetDIBitsToDevice and StretchDIBits of those bits back, both row orders.
TEST_F(MemoryDCTest, RoundTripThroughEveryDepth)
{
    for (const DepthCase& t : kDepths) {
        for (int direction : { 1, -1 }) {
            SCOPED_TRACE(testing::Message()
                << t.bits << " bits, compression " << t.compression << ", height sign " << direction);
            Clear(0x808080);
            for (int x = 0; x < 8; ++x)
                m_bits[x] = kColours[x % t.colours];
            m_bits[kSize] = kColours[1]; // row 1 tells the row order apart
            Info info = MakeInfo(kSize, direction * kSize, t.bits, t.compression);
            std::memcpy(info.colors, t.masks, sizeof(t.masks));
            ASSERT_EQ(GetDIBits(m_dc, m_bitmap, 0, kSize, nullptr, reinterpret_cast<BITMAPINFO*>(&info),
                          DIB_RGB_COLORS),
                kSize);
            std::vector<uint8_t> bits(info.header.biSizeImage);
            ASSERT_EQ(GetDIBits(m_dc, m_bitmap, 0, kSize, bits.data(), reinterpret_cast<BITMAPINFO*>(&info),
                          DIB_RGB_COLORS),
                kSize);
            Clear(0x123456);
            const auto* bmi = reinterpret_cast<const BITMAPINFO*>(&info);
            EXPECT_EQ(
                SetDIBitsToDevice(m_dc, 0, 0, kSize, kSize, 0, 0, 0, kSize, bits.data(), bmi, DIB_RGB_COLORS),
                kSize);
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(Px(x, 0), kColours[x % t.colours]) << "x " << x;
            EXPECT_EQ(Px(0, 1), kColours[1]);
            Clear(0x123456);
            EXPECT_GT(StretchDIBits(
                          m_dc, 0, 0, 16, 2, 0, kSize - 1, 8, 1, bits.data(), bmi, DIB_RGB_COLORS, SRCCOPY),
                0)
                << "bottom-left origin of a bottom-up DIB";
            if (direction > 0) {
                EXPECT_EQ(Px(2, 1), kColours[1 % t.colours]);
                EXPECT_EQ(Px(5, 0), kColours[2 % t.colours]);
            }
        }
    }
}

// A DIB drawn at its own size goes straight to the destination: only where the source
// rectangle lies on the picture and the clip lets it, through the ROP, in either row order,
// and for SetDIBitsToDevice only the scans the caller gives.
TEST_F(MemoryDCTest, UnscaledDibsDrawWhatTheSourceAndClipGive)
{
    constexpr int kSide = 4;
    const auto picture = [](int x, int y) { return 0x0A0B0Cu * static_cast<uint32_t>(1 + x + kSide * y); };
    struct Case {
        const char* what;
        int height; // negative: top-down
        int xSrc, ySrc;
        DWORD rop;
        bool scans; // SetDIBitsToDevice of scans 1 and 2 only
    };
    const Case cases[] = {
        { "top-down, source half off the picture", -kSide, -2, -1, SRCCOPY, false },
        { "bottom-up, source half off the picture", kSide, 1, 2, SRCCOPY, false },
        { "through SRCINVERT", -kSide, 1, 1, SRCINVERT, false },
        { "two scans of a bottom-up picture", kSide, 0, 0, SRCCOPY, true },
    };
    constexpr uint32_t kBackground = 0x808080;
    constexpr POINT kAt { 10, 12 };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clear(kBackground);
        std::vector<uint32_t> bits(kSide * kSide);
        for (int y = 0; y < kSide; ++y) {
            const int row = c.height < 0 ? y : kSide - 1 - y; // where image row y lies in memory
            for (int x = 0; x < kSide; ++x)
                bits[static_cast<size_t>(row * kSide + x)] = picture(x, y);
        }
        Info info = MakeInfo(kSide, c.height, 32);
        const auto* bmi = reinterpret_cast<BITMAPINFO*>(&info);
        const HRGN clip = CreateRectRgn(0, 0, kAt.x + 3, kSize);
        SelectClipRgn(m_dc, clip);
        DeleteObject(clip);
        // Scans 1 and 2 of a bottom-up picture are its image rows 2 and 1.
        int firstRow = -1000, endRow = 1000;
        if (c.scans) {
            EXPECT_EQ(SetDIBitsToDevice(m_dc, kAt.x, kAt.y, kSide, kSide, 0, 0, 1, 2, bits.data() + kSide,
                          bmi, DIB_RGB_COLORS),
                2);
            firstRow = 1;
            endRow = 3;
        } else {
            EXPECT_GT(StretchDIBits(m_dc, kAt.x, kAt.y, kSide, kSide, c.xSrc, c.ySrc, kSide, kSide,
                          bits.data(), bmi, DIB_RGB_COLORS, c.rop),
                0);
        }
        SelectClipRgn(m_dc, nullptr);
        // The source origin counts from the top row of a top-down picture and from the bottom row
        // of a bottom-up one.
        const int top = c.height < 0 ? c.ySrc : kSide - c.ySrc - kSide;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const int px = x - kAt.x + c.xSrc, py = y - kAt.y + top;
                const bool drawn = x >= kAt.x && x < kAt.x + kSide && y >= kAt.y && y < kAt.y + kSide
                    && x < kAt.x + 3 && px >= 0 && px < kSide && py >= std::max(0, firstRow)
                    && py < std::min(kSide, endRow);
                uint32_t want = kBackground;
                if (drawn)
                    want = c.rop == SRCINVERT ? picture(px, py) ^ kBackground : picture(px, py);
                ASSERT_EQ(Px(x, y), want) << x << ',' << y;
            }
        }
    }
}

TEST_F(MemoryDCTest, IndexedDibSectionsDrawThroughTheirColourTable)
{
    Info info = MakeInfo(4, 4, 4);
    info.header.biClrUsed = 3;
    info.colors[0] = { 0, 0, 0, 0 };
    info.colors[1] = { 0, 0, 255, 0 }; // red
    info.colors[2] = { 0, 255, 0, 0 }; // green
    uint8_t* bits = nullptr;
    HBITMAP dib = CreateDIBSection(m_dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
        reinterpret_cast<void**>(&bits), nullptr, 0);
    ASSERT_NE(dib, nullptr);
    HDC dc = CreateCompatibleDC(m_dc);
    HGDIOBJ old = SelectObject(dc, dib);
    // Drawing writes the nearest table index into the caller's bits; bottom-up rows.
    SetPixel(dc, 0, 3, RGB(250, 10, 10));
    EXPECT_EQ(bits[0] >> 4, 1);
    bits[0] = 0x12;
    EXPECT_EQ(GetPixel(dc, 0, 3), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 3), RGB(0, 255, 0));
    BitBlt(m_dc, 0, 0, 4, 4, dc, 0, 0, SRCCOPY);
    EXPECT_EQ(Px(1, 3), 0x00FF00u);
    DIBSECTION ds {};
    EXPECT_EQ(GetObjectA(dib, sizeof(ds), &ds), static_cast<int>(sizeof(ds)));
    EXPECT_EQ(ds.dsBmih.biBitCount, 4);
    EXPECT_EQ(ds.dsBm.bmBits, bits);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(dib);
}

// A metafile played into an indexed DIB section leaves its drawing in the bits when the playback
// ends; between records, the bitmap read through the calls shows what was drawn so far, and
// reading its bits (GetDIBits) loses none of it.
TEST_F(MemoryDCTest, PlaybackIntoAnIndexedDibSectionEndsInItsBits)
{
    Info info = MakeInfo(4, 1, 8);
    info.header.biClrUsed = 3;
    info.colors[1] = { 0, 0, 255, 0 }; // red
    info.colors[2] = { 0, 255, 0, 0 }; // green
    uint8_t* bits = nullptr;
    HBITMAP dib = CreateDIBSection(m_dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
        reinterpret_cast<void**>(&bits), nullptr, 0);
    ASSERT_NE(dib, nullptr);
    HDC dc = CreateCompatibleDC(m_dc);
    HGDIOBJ old = SelectObject(dc, dib);
    HDC recording = CreateMetaFileA(nullptr);
    SetPixel(recording, 0, 0, RGB(250, 0, 0));
    SetPixel(recording, 1, 0, RGB(0, 250, 0));
    HMETAFILE wmf = CloseMetaFile(recording);
    struct Reading {
        HBITMAP dib;
        Info info;
        std::vector<std::pair<COLORREF, COLORREF>> seen;
    } reading { dib, info, {} };
    const auto readEach = [](HDC hdc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM param) {
        PlayMetaFileRecord(hdc, table, record, static_cast<UINT>(objects));
        auto& r = *reinterpret_cast<Reading*>(param);
        uint8_t row[4];
        GetDIBits(hdc, r.dib, 0, 1, row, reinterpret_cast<BITMAPINFO*>(&r.info), DIB_RGB_COLORS);
        r.seen.emplace_back(GetPixel(hdc, 0, 0), GetPixel(hdc, 1, 0));
        return 1;
    };
    ASSERT_TRUE(EnumMetaFile(dc, wmf, readEach, reinterpret_cast<LPARAM>(&reading)));
    ASSERT_GE(reading.seen.size(), 2u);
    EXPECT_EQ(reading.seen[0], std::pair(RGB(255, 0, 0), RGB(0, 0, 0)));
    EXPECT_EQ(reading.seen[1], std::pair(RGB(255, 0, 0), RGB(0, 255, 0)));
    using Row = std::vector<uint8_t>;
    EXPECT_EQ(Row(bits, bits + 4), (Row { 1, 2, 0, 0 }));

    // An enhanced one likewise: its bounds, the row's first and last pixels, laid over the row.
    HDC enhanced = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    SetPixel(enhanced, 0, 0, RGB(0, 250, 0));
    SetPixel(enhanced, 3, 0, RGB(0, 250, 0));
    HENHMETAFILE emf = CloseEnhMetaFile(enhanced);
    const RECT row { 0, 0, 4, 1 };
    ASSERT_TRUE(PlayEnhMetaFile(dc, emf, &row));
    EXPECT_EQ(Row(bits, bits + 4), (Row { 2, 2, 0, 2 }));
    DeleteEnhMetaFile(emf);
    DeleteMetaFile(wmf);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(dib);
}

// A 4×2 RLE8 picture: bottom row a run of three 1s, then end of line; top row a delta of one
// pixel, an absolute run 2 1 2 (padded), then end of picture. Colours: 1 red, 2 green.
constexpr uint8_t kRle8[]
    = { 0x03, 0x01, 0x00, 0x00, 0x00, 0x02, 0x01, 0x00, 0x00, 0x03, 0x02, 0x01, 0x02, 0x00, 0x00, 0x01 };
static_assert(sizeof(kRle8) == 16);

Info RleInfo(DWORD size)
{
    Info info = MakeInfo(4, 2, 8, BI_RLE8);
    info.header.biSizeImage = size;
    info.header.biClrUsed = 3;
    info.colors[1] = { 0, 0, 255, 0 };
    info.colors[2] = { 0, 255, 0, 0 };
    return info;
}

TEST_F(MemoryDCTest, RunLengthDibsDrawTheirRunsAndSkips)
{
    // The data lives on the heap at its exact size, so that the sanitizer sees any over-read.
    std::vector<uint8_t> data(std::begin(kRle8), std::end(kRle8));
    Info info = RleInfo(static_cast<DWORD>(data.size()));
    const auto* bmi = reinterpret_cast<const BITMAPINFO*>(&info);
    EXPECT_EQ(SetDIBitsToDevice(m_dc, 0, 0, 4, 2, 0, 0, 0, 2, data.data(), bmi, DIB_RGB_COLORS), 2);
    const uint32_t want[2][4]
        = { { 0x808080, 0x00FF00, 0xFF0000, 0x00FF00 }, { 0xFF0000, 0xFF0000, 0xFF0000, 0x808080 } };
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Px(x, y), want[y][x]) << x << ',' << y;

    HBITMAP ddb = CreateDIBitmap(m_dc, &info.header, CBM_INIT, data.data(), bmi, DIB_RGB_COLORS);
    HDC mem = CreateCompatibleDC(m_dc);
    HGDIOBJ old = SelectObject(mem, ddb);
    EXPECT_EQ(GetPixel(mem, 1, 0), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(mem, 0, 1), RGB(255, 0, 0));
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(ddb);

    // Every truncation decodes what it holds and reads nothing past it.
    for (size_t n = 0; n <= data.size(); ++n) {
        std::vector<uint8_t> part(data.begin(), data.begin() + n);
        Info cut = RleInfo(static_cast<DWORD>(std::max<size_t>(n, 1)));
        part.resize(std::max<size_t>(n, 1), 0);
        EXPECT_GT(StretchDIBits(m_dc, 8, 0, 8, 4, 0, 0, 4, 2, part.data(),
                      reinterpret_cast<BITMAPINFO*>(&cut), DIB_RGB_COLORS, SRCCOPY),
            0)
            << n;
    }
    // An absolute run longer than the data, and run-length pictures that cannot be.
    const uint8_t overlong[] = { 0x00, 0xFF, 0x01 };
    std::vector<uint8_t> bad(std::begin(overlong), std::end(overlong));
    Info badInfo = RleInfo(static_cast<DWORD>(bad.size()));
    EXPECT_GT(SetDIBitsToDevice(m_dc, 0, 0, 4, 2, 0, 0, 0, 2, bad.data(),
                  reinterpret_cast<BITMAPINFO*>(&badInfo), DIB_RGB_COLORS),
        0);
    Info topDown = RleInfo(16);
    topDown.header.biHeight = -2;
    Info noSize = RleInfo(0);
    for (Info* refused : { &topDown, &noSize })
        EXPECT_EQ(SetDIBitsToDevice(m_dc, 0, 0, 4, 2, 0, 0, 0, 2, data.data(),
                      reinterpret_cast<BITMAPINFO*>(refused), DIB_RGB_COLORS),
            0);
    EXPECT_EQ(CreateDIBSection(nullptr, bmi, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
}

TEST(Dibs, MalformedHeadersAreRefused)
{
    struct Damage {
        const char* name;
        void (*apply)(BITMAPINFOHEADER&);
    };
    const Damage damages[] = {
        { "short header", [](BITMAPINFOHEADER& h) { h.biSize = 12; } },
        { "zero width", [](BITMAPINFOHEADER& h) { h.biWidth = 0; } },
        { "negative width", [](BITMAPINFOHEADER& h) { h.biWidth = -4; } },
        { "huge height", [](BITMAPINFOHEADER& h) { h.biHeight = 0x7FFFFFFF; } },
        { "most negative height", [](BITMAPINFOHEADER& h) { h.biHeight = INT32_MIN; } },
        { "too many pixels", [](BITMAPINFOHEADER& h) { h.biWidth = 30000, h.biHeight = 30000; } },
        { "odd bit count", [](BITMAPINFOHEADER& h) { h.biBitCount = 7; } },
        { "two planes", [](BITMAPINFOHEADER& h) { h.biPlanes = 2; } },
        { "colour count past 256", [](BITMAPINFOHEADER& h) { h.biClrUsed = 0x40000000; } },
        { "bit fields on 8 bits", [](BITMAPINFOHEADER& h) { h.biCompression = BI_BITFIELDS; } },
        { "unknown compression", [](BITMAPINFOHEADER& h) { h.biCompression = 77; } },
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        Info info = MakeInfo(4, 4, 8);
        d.apply(info.header);
        void* bits = reinterpret_cast<void*>(1);
        EXPECT_EQ(CreateDIBSection(
                      nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0),
            nullptr);
        EXPECT_EQ(bits, nullptr);
    }
    // CreateDIBitmap reads the header alone: the most negative height is refused, not negated
    // (found by fuzz_dib under UBSan).
    for (LONG height : { INT32_MIN, -32769, 32769 }) {
        SCOPED_TRACE(height);
        const Info tall = MakeInfo(4, height, 8);
        EXPECT_EQ(CreateDIBitmap(nullptr, &tall.header, 0, nullptr, nullptr, DIB_RGB_COLORS), nullptr);
    }
    Info masks = MakeInfo(4, 4, 16, BI_BITFIELDS);
    const DWORD broken[3] = { 0xF0F0, 0x0F00, 0 }; // not contiguous, and empty
    std::memcpy(masks.colors, broken, sizeof(broken));
    EXPECT_EQ(
        CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&masks), DIB_RGB_COLORS, nullptr, nullptr, 0),
        nullptr);
}

TEST(Palettes, EntriesAndNearestIndex)
{
    std::vector<uint8_t> storage(sizeof(LOGPALETTE) + 3 * sizeof(PALETTEENTRY));
    auto* log = reinterpret_cast<LOGPALETTE*>(storage.data());
    log->palVersion = 0x300;
    log->palNumEntries = 3;
    log->palPalEntry[0] = { 0, 0, 0, 0 };
    (&log->palPalEntry[0])[1] = { 255, 0, 0, 0 };
    (&log->palPalEntry[0])[2] = { 0, 0, 250, 0 };
    HPALETTE pal = CreatePalette(log);
    ASSERT_NE(pal, nullptr);
    EXPECT_EQ(GetPaletteEntries(pal, 0, 0, nullptr), 3u);
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(10, 10, 200)), 2u);
    const PALETTEENTRY given[5] = { { 0, 255, 0, 0 }, { 0, 0, 250, 0 } };
    EXPECT_EQ(SetPaletteEntries(pal, 1, 5, given), 2u); // only entries 1 and 2 exist
    PALETTEENTRY back[3];
    EXPECT_EQ(GetPaletteEntries(pal, 0, 10, back), 3u);
    EXPECT_EQ(back[1].peGreen, 255);
    EXPECT_EQ(GetPaletteEntries(pal, 3, 1, back), 0u);

    // PALETTEINDEX colours draw the selected palette's entry.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateBitmap(2, 2, 1, 32, nullptr);
    SelectObject(dc, bm);
    SelectPalette(dc, pal, FALSE);
    EXPECT_EQ(RealizePalette(dc), 3u);
    SetPixel(dc, 0, 0, PALETTEINDEX(2));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 250));
    EXPECT_EQ(GetSystemPaletteEntries(dc, 0, 0, nullptr), 256u);
    DeleteDC(dc);
    DeleteObject(bm);
    DeleteObject(pal);
}

} // namespace
