// Converting between the metafile forms: a Windows metafile made enhanced and back is the same
// bytes; an enhanced metafile made a Windows one draws what it drew.
#include "MetafileDrawCases.h"

#include "EmfBuilder.h"
#include "EmfPlayer.h"
#include "WmfPlayer.h"

#include <win32/GdiEnhMetafiles.h>
#include <win32/WinError.h>

#include <pravane/gdi/MetafileConversion.h>
#include <pravane/gdi/MetafileRecords.h>
#include <pravane/gdi/Rects.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace {

using namespace metafile_cases;

std::vector<BYTE> WindowsBytes(void (*draw)(HDC))
{
    HDC meta = CreateMetaFileA(nullptr);
    draw(meta);
    HMETAFILE hmf = CloseMetaFile(meta);
    std::vector<BYTE> bytes(GetMetaFileBitsEx(hmf, 0, nullptr));
    GetMetaFileBitsEx(hmf, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteMetaFile(hmf);
    return bytes;
}

std::vector<BYTE> WinBitsOf(HENHMETAFILE hemf)
{
    std::vector<BYTE> bytes(GetWinMetaFileBits(hemf, 0, nullptr, MM_ANISOTROPIC, nullptr));
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(
        GetWinMetaFileBits(hemf, static_cast<UINT>(bytes.size()), bytes.data(), MM_ANISOTROPIC, nullptr),
        bytes.size());
    return bytes;
}

// Every family: the enhanced metafile carries real records that draw what the Windows metafile
// draws, and its comment gives the original bytes back unchanged.
TEST(MetafileConversion, WindowsToEnhancedAndBackIsLossless)
{
    for (const DrawCase& c : kDrawCases) {
        SCOPED_TRACE(c.name);
        const std::vector<BYTE> wmf = WindowsBytes(c.draw);
        HENHMETAFILE hemf = SetWinMetaFileBits(static_cast<UINT>(wmf.size()), wmf.data(), nullptr, nullptr);
        ASSERT_TRUE(hemf);
        EXPECT_EQ(WinBitsOf(hemf), wmf);

        Canvas fromWindows;
        HMETAFILE hmf = SetMetaFileBitsEx(static_cast<UINT>(wmf.size()), wmf.data());
        PlayMetaFile(fromWindows.dc(), hmf);
        DeleteMetaFile(hmf);
        Canvas fromEnhanced;
        EXPECT_TRUE(PlayEnhMetaFile(fromEnhanced.dc(), hemf, nullptr));
        EXPECT_EQ(fromEnhanced.Pixels(), fromWindows.Pixels());
        DeleteEnhMetaFile(hemf);
    }
    const BYTE junk[40] {};
    EXPECT_EQ(SetWinMetaFileBits(sizeof junk, junk, nullptr, nullptr), nullptr);
}

// A picture description sizes the enhanced form: the records' window fills the frame it gives
// (or one of the aspect it gives), where without one it would land on a pixel.
TEST(MetafileConversion, APictureSizePutsTheWindowOnTheFrame)
{
    const std::vector<BYTE> wmf = WindowsBytes([](HDC hdc) {
        SetMapMode(hdc, MM_ANISOTROPIC);
        SetWindowOrgEx(hdc, 0, 0, nullptr);
        SetWindowExtEx(hdc, 400, 300, nullptr);
        Rectangle(hdc, 0, 0, 400, 300);
    });
    struct Case {
        METAFILEPICT size;
        LONG frameWidth; // 0 when only the aspect is given
    };
    const Case cases[] = {
        { { MM_ANISOTROPIC, 8000, 6000, nullptr }, 8000 },
        { { MM_ISOTROPIC, 4000, 3000, nullptr }, 4000 },
        { { MM_ANISOTROPIC, -4, -3, nullptr }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.xExt);
        HENHMETAFILE hemf = SetWinMetaFileBits(static_cast<UINT>(wmf.size()), wmf.data(), nullptr, &c.size);
        ASSERT_TRUE(hemf);
        ENHMETAHEADER header {};
        GetEnhMetaFileHeader(hemf, sizeof header, &header);
        if (c.frameWidth)
            EXPECT_EQ(header.rclFrame.right, c.frameWidth);
        else
            EXPECT_GT(header.rclFrame.right, 1000);
        EXPECT_NEAR(header.rclFrame.right * 3, header.rclFrame.bottom * 4, 8);
        // The rectangle covers the frame: its bounds are the frame in pixels, give or take one.
        const RECT pixels = gdi::emf::FrameInPixels(header);
        EXPECT_NEAR(gdi::Width(header.rclBounds), gdi::Width(pixels), 2);
        EXPECT_NEAR(gdi::Height(header.rclBounds), gdi::Height(pixels), 2);
        DeleteEnhMetaFile(hemf);
    }
}

// Plays the enhanced metafile into its frame, and its conversion to the mapping mode given as a
// reader places it (the scalable modes: the window onto the frame's pixels; the others at their
// own scale): both draw the same pixels.
void ExpectConversionDrawsTheSame(HENHMETAFILE hemf, int mapMode)
{
    ENHMETAHEADER header {};
    GetEnhMetaFileHeader(hemf, sizeof header, &header);
    const RECT frame = gdi::emf::FrameInPixels(header);
    Canvas enhanced;
    EXPECT_TRUE(PlayEnhMetaFile(enhanced.dc(), hemf, &frame));

    std::vector<BYTE> wmf(GetWinMetaFileBits(hemf, 0, nullptr, mapMode, nullptr));
    ASSERT_FALSE(wmf.empty());
    GetWinMetaFileBits(hemf, static_cast<UINT>(wmf.size()), wmf.data(), mapMode, nullptr);
    HMETAFILE hmf = SetMetaFileBitsEx(static_cast<UINT>(wmf.size()), wmf.data());
    ASSERT_TRUE(hmf);
    Canvas windows;
    if (mapMode == MM_ANISOTROPIC || mapMode == MM_ISOTROPIC) {
        SetMapMode(windows.dc(), MM_ANISOTROPIC);
        SetViewportOrgEx(windows.dc(), frame.left, frame.top, nullptr);
        SetViewportExtEx(windows.dc(), std::max<LONG>(gdi::Width(frame), 1),
            std::max<LONG>(gdi::Height(frame), 1), nullptr);
    }
    EXPECT_TRUE(PlayMetaFile(windows.dc(), hmf));
    EXPECT_EQ(windows.Pixels(), enhanced.Pixels());
    DeleteMetaFile(hmf);
}

// A recording of a drawing family, under a world transform when one is given.
HENHMETAFILE RecordEnhanced(const DrawCase& c, const XFORM* world = nullptr)
{
    HDC meta = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    if (world) {
        SetGraphicsMode(meta, GM_ADVANCED);
        SetWorldTransform(meta, world);
    }
    c.draw(meta);
    return CloseEnhMetaFile(meta);
}

// Without the comment the records are converted: played at the frame the Windows metafile's
// window gives, it draws what the enhanced one draws there (curves as the polylines the raster
// device strokes for them, the metafile's own mapping folded into the coordinates).
TEST(MetafileConversion, EnhancedToWindowsDrawsTheSame)
{
    for (const DrawCase& c : kDrawCases) {
        SCOPED_TRACE(c.name);
        HENHMETAFILE hemf = RecordEnhanced(c);
        ASSERT_TRUE(hemf);
        ExpectConversionDrawsTheSame(hemf, MM_ANISOTROPIC);
        DeleteEnhMetaFile(hemf);
    }
    EXPECT_EQ(GetWinMetaFileBits(nullptr, 0, nullptr, MM_ANISOTROPIC, nullptr), 0u);
}

// World transforms are folded into coordinates, pen widths, corners, font sizes and spacing; a
// turn draws figures as the polygons the raster device draws for them.
TEST(MetafileConversion, EnhancedToWindowsFoldsWorldTransforms)
{
    const double turn = 30 * 3.14159265358979 / 180;
    const struct {
        const char* name;
        XFORM world;
    } transforms[] = {
        { "scale", { 0.75f, 0, 0, 1.5f, 0, 0 } },
        { "translate", { 1, 0, 0, 1, 7, -5 } },
        { "mirror and shift", { -1, 0, 0, 1, 64, 3 } },
        { "rotate",
            { float(0.8 * std::cos(turn)), float(0.8 * std::sin(turn)), float(-0.8 * std::sin(turn)),
                float(0.8 * std::cos(turn)), 30, -10 } },
    };
    for (const auto& t : transforms) {
        SCOPED_TRACE(t.name);
        for (const DrawCase& c : kDrawCases) {
            // Our raster device places turned text without turning its glyphs, where the Windows
            // form turns it by its escapement: the pictures differ by design.
            if (t.world.eM12 != 0 && std::string_view(c.name) == "text")
                continue;
            SCOPED_TRACE(c.name);
            HENHMETAFILE hemf = RecordEnhanced(c, &t.world);
            ASSERT_TRUE(hemf);
            ExpectConversionDrawsTheSame(hemf, MM_ANISOTROPIC);
            DeleteEnhMetaFile(hemf);
        }
    }
}

// Turned text keeps upright glyphs on our raster device; in the Windows form the turn becomes
// the font's escapement and orientation.
TEST(MetafileConversion, EnhancedToWindowsTurnsTextByEscapement)
{
    const double turn = 30 * 3.14159265358979 / 180;
    const XFORM world { float(std::cos(turn)), float(-std::sin(turn)), float(std::sin(turn)),
        float(std::cos(turn)), 0, 40 };
    HDC meta = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    SetGraphicsMode(meta, GM_ADVANCED);
    SetWorldTransform(meta, &world);
    gdi::GdiObject<HFONT> font(
        CreateFontA(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial"));
    gdi::ScopedSelect select(meta, font.Get());
    TextOutA(meta, 4, 4, "turn", 4);
    HENHMETAFILE hemf = CloseEnhMetaFile(meta);
    ASSERT_TRUE(hemf);
    std::vector<BYTE> wmf(GetWinMetaFileBits(hemf, 0, nullptr, MM_ANISOTROPIC, nullptr));
    GetWinMetaFileBits(hemf, static_cast<UINT>(wmf.size()), wmf.data(), MM_ANISOTROPIC, nullptr);
    DeleteEnhMetaFile(hemf);

    std::vector<std::array<int16_t, 3>> fonts; // height, width, escapement
    gdi::wmf::ForEachRecord(wmf, [&](std::span<const uint8_t> record) {
        gdi::WmfParams p(record);
        if (gdi::WmfRecordHeaderOf(record).function == META_CREATEFONTINDIRECT && p.Fits(0, 3))
            fonts.push_back({ p.IntAt(0), p.IntAt(1), p.IntAt(2) });
        return true;
    });
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0][0], 20);
    EXPECT_EQ(fonts[0][2], 300);
}

// The fixed modes take the reference device's pixels to their own units (y up), so a reader
// drawing in that mode at the same resolution draws the same pixels.
TEST(MetafileConversion, EnhancedToWindowsScalesToFixedModes)
{
    for (const int mode : { MM_TEXT, MM_LOMETRIC, MM_HIMETRIC, MM_LOENGLISH, MM_HIENGLISH, MM_TWIPS }) {
        SCOPED_TRACE(mode);
        for (const DrawCase& c : kDrawCases) {
            SCOPED_TRACE(c.name);
            HENHMETAFILE hemf = RecordEnhanced(c);
            ASSERT_TRUE(hemf);
            ExpectConversionDrawsTheSame(hemf, mode);
            DeleteEnhMetaFile(hemf);
        }
    }
}

// The functions of a Windows metafile's records, in order.
std::vector<uint16_t> RecordFunctions(std::span<const BYTE> wmf)
{
    std::vector<uint16_t> functions;
    for (size_t at = gdi::kWmfHeaderBytes; at + gdi::kWmfRecordHeaderBytes <= wmf.size();) {
        const gdi::WmfRecordHeader header = gdi::WmfRecordHeaderOf(wmf.subspan(at));
        if (header.sizeWords < gdi::kWmfRecordHeaderWords)
            break;
        functions.push_back(header.function);
        at += size_t(header.sizeWords) * 2;
    }
    return functions;
}

// A clip that a restore gives back as it stood (as other programs' recordings do around each
// figure) is written once: a clip written again as the whole plane and the same rectangle made
// a reader that intersects the two (Inkscape) draw nothing.
TEST(MetafileConversion, AClipRestoredAsItStoodIsWrittenOnce)
{
    HDC meta = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    IntersectClipRect(meta, 2, 2, 30, 20);
    for (int i = 0; i < 3; ++i) {
        SaveDC(meta);
        Rectangle(meta, i * 10, 0, i * 10 + 8, 24);
        RestoreDC(meta, -1);
    }
    HENHMETAFILE hemf = CloseEnhMetaFile(meta);
    ASSERT_TRUE(hemf);
    const std::vector<uint16_t> functions = RecordFunctions(WinBitsOf(hemf));
    EXPECT_EQ(std::count(functions.begin(), functions.end(), META_INTERSECTCLIPRECT), 1);
    EXPECT_EQ(std::count(functions.begin(), functions.end(), META_SELECTCLIPREGION), 0);
    EXPECT_EQ(std::count(functions.begin(), functions.end(), META_RECTANGLE), 3);
    ExpectConversionDrawsTheSame(hemf, MM_ANISOTROPIC);
    DeleteEnhMetaFile(hemf);
}

// A clip ends where the picture restores the state before it, through a restore of a state saved
// for the clip, which every reader plays: a region over the whole plane, which ended it before,
// left other readers drawing the rest of the picture in the clip.
TEST(MetafileConversion, AClipEndsWithARestore)
{
    HDC meta = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    SaveDC(meta);
    IntersectClipRect(meta, 0, 0, 20, 40);
    Rectangle(meta, 0, 0, 30, 30);
    SaveDC(meta);
    IntersectClipRect(meta, 10, 10, 40, 40);
    Rectangle(meta, 0, 0, 30, 30);
    RestoreDC(meta, -1);
    Rectangle(meta, 0, 0, 30, 30);
    RestoreDC(meta, -1);
    Rectangle(meta, 0, 0, 30, 30);
    HENHMETAFILE hemf = CloseEnhMetaFile(meta);
    ASSERT_TRUE(hemf);
    std::vector<uint16_t> functions = RecordFunctions(WinBitsOf(hemf));
    std::erase_if(functions, [](uint16_t f) {
        return f != META_SAVEDC && f != META_RESTOREDC && f != META_INTERSECTCLIPRECT
            && f != META_SELECTCLIPREGION && f != META_RECTANGLE;
    });
    const std::vector<uint16_t> expected = { META_SAVEDC, META_INTERSECTCLIPRECT, META_RECTANGLE,
        META_RESTOREDC, META_SAVEDC, META_INTERSECTCLIPRECT, META_RECTANGLE, META_RESTOREDC, META_SAVEDC,
        META_INTERSECTCLIPRECT, META_RECTANGLE, META_RESTOREDC, META_RECTANGLE };
    EXPECT_EQ(functions, expected);
    ExpectConversionDrawsTheSame(hemf, MM_ANISOTROPIC);
    DeleteEnhMetaFile(hemf);
}

// A clip of one rectangle stays a clip rectangle, which scales with the picture, and an empty
// clip (two rectangles that do not meet) two clip rectangles whose meeting is empty (one of no
// area), which readers play as empty where they take an empty region for no clip. Any other clip (Inkscape's
// square clipped to a circle through a path) is written as a region in the converting device's pixels, as
// regions are played: it fits the picture drawn at the frame's pixels alone, and the conversion names that
// size.
TEST(MetafileConversion, AClipOfAnotherShapeIsNamedWithTheSizeItFits)
{
    struct Case {
        const char* name;
        void (*clip)(emf_builder::EmfBuilder&);
        uint16_t written;
        bool named;
        int times = 1; // the records written
    };
    const Case cases[] = {
        { "a rectangle",
            [](emf_builder::EmfBuilder& b) {
                b.Ints(EMR_INTERSECTCLIPRECT, { 8, 8, 40, 40 });
            },
            META_INTERSECTCLIPRECT, false },
        { "two rectangles that do not meet",
            [](emf_builder::EmfBuilder& b) {
                b.Ints(EMR_INTERSECTCLIPRECT, { 0, 0, 20, 20 })
                    .Ints(EMR_INTERSECTCLIPRECT, { 30, 30, 60, 60 });
            },
            META_INTERSECTCLIPRECT, false, 2 },
        { "a path's circle",
            [](emf_builder::EmfBuilder& b) {
                b.Ints(EMR_BEGINPATH, {}).Ints(EMR_ELLIPSE, { 8, 8, 56, 56 }).Ints(EMR_ENDPATH, {});
                b.Ints(EMR_SELECTCLIPPATH, { RGN_AND });
            },
            META_SELECTCLIPREGION, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emf_builder::EmfBuilder builder(1);
        c.clip(builder);
        const std::vector<uint8_t> bytes = builder.Ints(EMR_RECTANGLE, { 4, 4, 60, 60 }).Finish();
        HENHMETAFILE hemf = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
        ASSERT_TRUE(hemf);
        gdi::WindowsFormLosses losses;
        const std::vector<uint16_t> functions
            = RecordFunctions(gdi::WindowsMetafileOf(hemf, MM_ANISOTROPIC, losses));
        EXPECT_EQ(std::count(functions.begin(), functions.end(), c.written), c.times);
        ENHMETAHEADER header {};
        GetEnhMetaFileHeader(hemf, sizeof header, &header);
        const RECT frame = gdi::emf::FrameInPixels(header);
        ASSERT_EQ(losses.clipOnlyAt.has_value(), c.named);
        if (c.named) {
            EXPECT_EQ(losses.clipOnlyAt->cx, gdi::Width(frame));
            EXPECT_EQ(losses.clipOnlyAt->cy, gdi::Height(frame));
        }
        ExpectConversionDrawsTheSame(hemf, MM_ANISOTROPIC);
        DeleteEnhMetaFile(hemf);
    }
}

// A frame whose pixels pass the Windows form's 16-bit coordinates (10 x 5 metres at 96 to the
// inch: 37,795 x 18,898) is converted in the scalable modes at fewer units that hold it, the whole
// picture at its aspect, and drawn as the enhanced one draws it; in MM_TEXT and the fixed modes,
// whose units cannot change, it is refused rather than cut.
TEST(MetafileConversion, AFrameTooLargeForTheFormIsScaledOrRefused)
{
    const RECT frame { 0, 0, 1000000, 500000 }; // 0.01 mm
    HDC meta = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    const RECT pixels { 0, 0, 37795, 18898 };
    const gdi::ScopedSelect black(meta, GetStockObject(BLACK_BRUSH));
    Ellipse(meta, 0, 0, 18898, 18898);
    Rectangle(meta, 30000, 10000, pixels.right, pixels.bottom);
    HENHMETAFILE hemf = CloseEnhMetaFile(meta);
    ASSERT_TRUE(hemf);
    testkit::PixelCanvas enhanced(400, 200);
    const RECT at { 0, 0, 400, 200 };
    ASSERT_TRUE(PlayEnhMetaFile(enhanced.dc(), hemf, &at));
    const std::vector<BYTE> wmf = WinBitsOf(hemf);
    HMETAFILE hmf = SetMetaFileBitsEx(UINT(wmf.size()), wmf.data());
    RECT window {};
    gdi::wmf::ForEachRecord(wmf, [&](std::span<const uint8_t> record) {
        gdi::WmfParams p(record);
        if (gdi::WmfRecordHeaderOf(record).function == META_SETWINDOWEXT && p.Fits(0, 2))
            window = { 0, 0, p.IntAt(1), p.IntAt(0) };
        return true;
    });
    EXPECT_EQ(window.right, INT16_MAX);
    EXPECT_NEAR(window.bottom, INT16_MAX / 2, 1);
    testkit::PixelCanvas windows(400, 200);
    SetMapMode(windows.dc(), MM_ANISOTROPIC);
    SetWindowExtEx(windows.dc(), window.right, window.bottom, nullptr);
    SetViewportExtEx(windows.dc(), 400, 200, nullptr);
    EXPECT_TRUE(PlayMetaFile(windows.dc(), hmf));
    DeleteMetaFile(hmf);
    size_t differing = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x)
            differing += windows.Pixel(x, y) != enhanced.Pixel(x, y);
    EXPECT_LT(differing, 400u) << "of 80,000 pixels";
    for (const int mode : { MM_TEXT, MM_LOMETRIC, MM_HIMETRIC, MM_LOENGLISH, MM_HIENGLISH, MM_TWIPS }) {
        SCOPED_TRACE(mode);
        SetLastError(0);
        EXPECT_EQ(GetWinMetaFileBits(hemf, 0, nullptr, mode, nullptr), 0u);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_ARITHMETIC_OVERFLOW));
    }
    DeleteEnhMetaFile(hemf);
}

} // namespace
