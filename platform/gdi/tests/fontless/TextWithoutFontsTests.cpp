// Text on a system whose FreeType and fontconfig cannot be loaded: CTest runs this program with a
// library folder first in the search path that holds stand-ins of both exporting nothing. Every
// text call fails as with no font installed, draws nothing, and the rest of GDI goes on working.
#include <pravane/gdi/Guards.h>
#include <testkit/PixelCanvas.h>
#include <win32/Gdi.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <vector>

namespace {

// The library the process has under this name, if any, lacks this call.
bool LoadedWithout(const char* soname, const char* call)
{
    void* library = dlopen(soname, RTLD_NOW | RTLD_NOLOAD);
    return library && !dlsym(library, call);
}

int CALLBACK CountFamilies(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM lParam)
{
    ++*reinterpret_cast<int*>(lParam);
    return 1;
}

TEST(TextWithoutFonts, TextCallsFailAndDrawNothing)
{
    testkit::PixelCanvas canvas(32, 16);
    HDC hdc = canvas.dc();
    ASSERT_NE(hdc, nullptr);
    gdi::GdiObject<HFONT> font(
        CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial"));
    ASSERT_TRUE(font);
    gdi::ScopedSelect selected(hdc, font.Get());

    RECT box { 0, 0, 32, 16 };
    SetBkMode(hdc, OPAQUE);
    EXPECT_FALSE(TextOutA(hdc, 0, 0, "Text", 4));
    EXPECT_FALSE(ExtTextOutA(hdc, 0, 0, ETO_OPAQUE | ETO_CLIPPED, &box, "Text", 4, nullptr));
    EXPECT_EQ(DrawTextA(hdc, "Text", 4, &box, DT_LEFT), 0);
    EXPECT_EQ(canvas.Pixels(), std::vector<uint32_t>(32 * 16, 0xFFFFFF));

    SIZE size {};
    TEXTMETRICA tm {};
    INT widths[2] {};
    char face[LF_FACESIZE] {};
    GLYPHMETRICS gm {};
    const MAT2 identity { { 0, 1 }, { 0, 0 }, { 0, 0 }, { 0, 1 } };
    EXPECT_FALSE(GetTextExtentPoint32A(hdc, "Text", 4, &size));
    EXPECT_FALSE(GetTextMetricsA(hdc, &tm));
    EXPECT_FALSE(GetCharWidth32A(hdc, 'A', 'B', widths));
    EXPECT_EQ(GetTextFaceA(hdc, LF_FACESIZE, face), 0);
    EXPECT_EQ(GetGlyphOutlineA(hdc, 'A', GGO_METRICS, &gm, 0, nullptr, &identity), GDI_ERROR);
    LOGFONTA all {};
    all.lfCharSet = DEFAULT_CHARSET;
    int families = 0;
    EnumFontFamiliesExA(hdc, &all, CountFamilies, reinterpret_cast<LPARAM>(&families), 0);
    EXPECT_EQ(families, 0);

    // The stand-ins, not the system's libraries, were what the text calls found.
    EXPECT_TRUE(LoadedWithout("libfontconfig.so.1", "FcInit"))
        << "run through CTest, which sets the library path";

    EXPECT_TRUE(PatBlt(hdc, 0, 0, 32, 16, BLACKNESS));
    EXPECT_EQ(canvas.Pixel(31, 15), 0u);
}

} // namespace
