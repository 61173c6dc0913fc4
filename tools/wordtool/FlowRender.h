// A flow laid out in a view of a given width and drawn into a picture file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class DWord;

namespace wordtool {

// The flow laid out `width` units wide and drawn on a white page as tall as its content (at
// most 32767 rows), as a bitmap file: 24-bit pixels, bottom row first.
std::vector<uint8_t> RenderFlowBmp(DWord& flow, int width);

} // namespace wordtool
