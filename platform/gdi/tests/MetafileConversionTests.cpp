// Converting between the metafile forms: a Windows metafile made enhanced and back is the same
// bytes; an enhanced metafile made a Windows one draws what it drew.
#include "MetafileDrawCases.h"

#include "EmfPlayer.h"

#include <win32/GdiEnhMetafiles.h>

#include <gtest/gtest.h>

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

// Without the comment the records are converted: played at the frame the Windows metafile's
// window gives, it draws what the enhanced one draws there (curves as the polylines the raster
// device strokes for them).
TEST(MetafileConversion, EnhancedToWindowsDrawsTheSame)
{
    for (const DrawCase& c : kDrawCases) {
        SCOPED_TRACE(c.name);
        HDC meta = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
        c.draw(meta);
        HENHMETAFILE hemf = CloseEnhMetaFile(meta);
        ASSERT_TRUE(hemf);
        ENHMETAHEADER header {};
        GetEnhMetaFileHeader(hemf, sizeof header, &header);
        const RECT frame = gdi::emf::FrameInPixels(header);

        // The reader's placement: the frame's pixels onto themselves.
        const auto place = [&](HDC dc) {
            SetMapMode(dc, MM_ANISOTROPIC);
            SetViewportOrgEx(dc, frame.left, frame.top, nullptr);
            SetViewportExtEx(dc, std::max<LONG>(frame.right - frame.left, 1),
                std::max<LONG>(frame.bottom - frame.top, 1), nullptr);
        };
        Canvas enhanced;
        if (std::string_view(c.name) == "mapping") {
            // Mapping records in a Windows metafile replace the reader's placement (the form has
            // no transform to compose them with), so the enhanced one is compared played the
            // same way: its records acting on the DC after the window the conversion starts with.
            place(enhanced.dc());
            SetWindowOrgEx(enhanced.dc(), frame.left, frame.top, nullptr);
            SetWindowExtEx(enhanced.dc(), std::max<LONG>(frame.right - frame.left, 1),
                std::max<LONG>(frame.bottom - frame.top, 1), nullptr);
            EXPECT_TRUE(PlayEnhMetaFile(enhanced.dc(), hemf, nullptr));
        } else {
            EXPECT_TRUE(PlayEnhMetaFile(enhanced.dc(), hemf, &frame));
        }
        const std::vector<BYTE> wmf = WinBitsOf(hemf);
        HMETAFILE hmf = SetMetaFileBitsEx(static_cast<UINT>(wmf.size()), wmf.data());
        ASSERT_TRUE(hmf);
        Canvas windows;
        place(windows.dc());
        EXPECT_TRUE(PlayMetaFile(windows.dc(), hmf));
        EXPECT_EQ(windows.Pixels(), enhanced.Pixels());
        DeleteMetaFile(hmf);
        DeleteEnhMetaFile(hemf);
    }
    EXPECT_EQ(GetWinMetaFileBits(nullptr, 0, nullptr, MM_ANISOTROPIC, nullptr), 0u);
}

} // namespace
