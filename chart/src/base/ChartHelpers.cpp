// Global memory with a retry box, colour shades and fonts for the chart engines.
#include <jvchart/ChartHelpers.h>

#include <windows.h>

#include <algorithm>
#include <cstring>

// Gives the chart engines global memory, fonts and colour shades. An allocation that fails is
// tried again for as long as the user answers Retry, so the result can still be null after Abort
// or Ignore.
HGLOBAL KU_GlobalAlloc(UINT flags, SIZE_T bytes)
{
    HGLOBAL block = GlobalAlloc(flags, bytes);
    while (KU_WantToRetry(block))
        block = GlobalAlloc(flags, bytes);
    return block;
}

int KU_WantToRetry(HGLOBAL block)
{
    if (block)
        return 0;
    return MessageBoxA(nullptr, "", "", MB_ABORTRETRYIGNORE | MB_ICONSTOP | MB_SYSTEMMODAL) == IDRETRY ? 1
                                                                                                       : 0;
}

HGLOBAL KU_GlobalRelease(HGLOBAL block)
{
    // Outstanding locks are undone first, since a locked block should not be freed.
    while (block && (GlobalFlags(block) & GMEM_LOCKCOUNT) != 0)
        GlobalUnlock(block);
    return GlobalFree(block);
}

HFONT KU_CreateFont(const char* face, BYTE, BYTE style, int height, int width)
{
    LOGFONTA font {};
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfWeight = (style & 1) ? FW_BOLD : FW_NORMAL;
    font.lfItalic = (style & 2) ? TRUE : FALSE;
    font.lfUnderline = (style & 4) ? TRUE : FALSE;
    // The zeroed structure and the length less one keep a long face name terminated.
    if (face)
        std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
    return CreateFontIndirectA(&font);
}

// Shades above 100 percent stop at full intensity: 200 at 150 percent gives 300 and becomes 255.
COLORREF KU_ColorShade(COLORREF color, int percent)
{
    auto shade = [percent](BYTE component) {
        return static_cast<COLORREF>(std::clamp(MulDiv(component, percent, 100), 0, 255));
    };
    return shade(GetRValue(color)) | shade(GetGValue(color)) << 8 | shade(GetBValue(color)) << 16;
}
