// Arbitrary text given to the glyph functions, in a buffer exactly as long as the length says:
// measured, drawn onto a small bitmap and into a metafile, its first character's polygons taken.
// The first byte picks the code page (single- or double-byte), the mirroring and the alignment.
#include <jvglyph32/jvglyph32.h>

#include <pravane/gdi/Guards.h>
#include <pravane/kernel/CodePages.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 256)
        return 0;
    const uint8_t control = data[0];
    kernel::SetCodePages((control & 1) ? 932 : 1252, 437);
    // The text alone in a block of its own size, so that a read past it is caught.
    const std::vector<char> text(data + 1, data + size);
    const int length = static_cast<int>(text.size());
    const BOOL mirrorX = (control >> 1) & 1, mirrorY = (control >> 2) & 1;
    constexpr UINT kAligns[] = { 0, TA_RIGHT, TA_CENTER, TA_BOTTOM, TA_BASELINE, TA_UPDATECP };
    DPolyTextOpt options { 1, RGB(0, 0, 255), RGB(255, 0, 0), (control & 0x80) ? RGB(0, 255, 0) : 0xFFFFFFFF,
        kAligns[(control >> 3) % std::size(kAligns)] };
    LOGFONTA font {};
    font.lfHeight = -12 - (control >> 6) * 20;
    font.lfUnderline = (control >> 5) & 1;
    std::strcpy(font.lfFaceName, "Arial");

    SIZE extent;
    GetPolyTextExtentPoint32(
        nullptr, text.data(), length, &extent, &font, mirrorX, mirrorY, nullptr, nullptr);

    gdi::GdiObject<HDC> dc(CreateCompatibleDC(nullptr));
    gdi::GdiObject<HBITMAP> bitmap(CreateBitmap(64, 32, 1, 32, nullptr));
    gdi::ScopedSelect selected(dc.Get(), bitmap);
    PolyTextOutA(
        dc.Get(), 32, 4, text.data(), length, &font, &options, 2, mirrorX, mirrorY, nullptr, nullptr);

    HDC recorder = CreateMetaFileA(nullptr);
    PolyTextOutA(
        recorder, 32, 4, text.data(), length, &font, nullptr, 15, mirrorX, mirrorY, nullptr, nullptr);
    DeleteMetaFile(CloseMetaFile(recorder));

    const std::string terminated(text.begin(), text.end());
    if (HGLOBAL polygons = GetPolyChar(nullptr, 0, 0, terminated.c_str(), &font, control & 7, mirrorX,
            mirrorY, nullptr, nullptr, (control >> 4) & 1))
        GlobalFree(polygons);
    return 0;
}
