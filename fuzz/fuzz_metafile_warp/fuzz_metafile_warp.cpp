// Replays a Windows metafile through an arch envelope onto a small bitmap and into a recording
// DC, with recolouring options and a cancel point taken from the input's last bytes.
#include <metagfx32/Metafiles.h>

#include "FuzzInput.h"

#include <envelope/DShapeSpline.h>
#include <win32/Gdi.h>

#include <cstdint>

namespace {

unsigned g_cancelAfter = 0;
unsigned g_calls = 0;

// Returns 1 until the call numbered g_cancelAfter, then 0 from there on: with 3, calls one and two
// return 1 and the third returns 0.
int CALLBACK CancelLater(HDC, int)
{
    return ++g_calls < g_cancelAfter ? 1 : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzInput input(data, size);
    // A braced list is evaluated left to right, so the input is consumed in a fixed order.
    DrawMetafileOptions options { input.TakeByte(), input.TakeByte() % 8, 0x336699, 0x996633,
        input.TakeU32() };
    const bool withOptions = (options.dwFlags & 0x80) != 0;
    g_cancelAfter = input.TakeByte();
    // Both counters outlive a run, so without this reset the cancel point would depend on earlier
    // inputs.
    g_calls = 0;
    const std::span<const uint8_t> bits = input.Rest();
    HMETAFILE hmf = SetMetaFileBitsEx(static_cast<UINT>(bits.size()), bits.data());
    if (!hmf)
        return 0;
    // Corners sit at indices 0, 3, 6 and 9 with two points between neighbours; top and bottom
    // edges both rise 80 units mid-span.
    POINT arch[12] = { { 0, 60 }, { 130, -20 }, { 260, -20 }, { 390, 60 }, { 390, 190 }, { 390, 320 },
        { 390, 390 }, { 260, 310 }, { 130, 310 }, { 0, 390 }, { 0, 320 }, { 0, 190 } };
    DShapeSpline envelope(arch);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 48, 48);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // Passed as an integer, so options must outlive all three draws.
    const long optionsArg = withOptions ? reinterpret_cast<long>(&options) : 0;
    DrawMetafile(dc, hmf, 2, 46, 44, -44, &envelope, optionsArg, options.dwFlags & 1,
        g_cancelAfter ? CancelLater : nullptr);
    // Without envelope or callback, this draw runs even after a cancelled one.
    DrawMetafile(dc, hmf, 0, 0, 48, 48, nullptr, optionsArg, FALSE, nullptr);
    HDC meta = CreateMetaFileA(nullptr);
    DrawMetafile(meta, hmf, 0, 0, 1000, 800, &envelope, optionsArg, FALSE, nullptr);
    DeleteMetaFile(CloseMetaFile(meta));
    // A bitmap still selected into a DC cannot be deleted properly, so the old one goes back
    // first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DeleteMetaFile(hmf);
    return 0;
}
