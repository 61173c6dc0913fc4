// Line layout for DrawText: mnemonic prefixes, line breaks, word wrapping, tabs and end
// ellipses, over a caller's measure (logical units).
#pragma once

#include <win32/GdiText.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Exported for the layout tests, which drive it with a fixed-advance measure.
namespace gdi {

struct DrawTextMeasure {
    std::function<int(std::string_view)> width; // width of a run without tabs
    std::function<bool(BYTE)> isLeadByte; // double-byte characters are not split
    int tabWidth = 64; // tab stops every this many units (DT_EXPANDTABS)
};

struct DrawTextLine {
    std::string text; // as drawn: prefixes resolved, an ellipsis added where cut
    int width = 0;
    int underline = -1; // byte of the mnemonic character to underline, or -1
};

PLATFORM_API std::vector<DrawTextLine> LayoutDrawText(
    std::string_view text, UINT format, int rectWidth, const DrawTextMeasure& measure);

// Calls fn(segment, x) for each tab-free piece of a line with its offset from the line's start;
// without DT_EXPANDTABS the line is one piece. Returns the line's width.
PLATFORM_API int ForEachTextSegment(std::string_view line, UINT format, const DrawTextMeasure& measure,
    const std::function<void(std::string_view, int)>& fn);

} // namespace gdi
