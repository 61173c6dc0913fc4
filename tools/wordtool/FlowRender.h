// A flow laid out in a view of a given width and drawn into a picture.
#pragma once

#include <tools/PictureCanvas.h>

#include <memory>

class DWord;

namespace wordtool {

// The flow laid out `width` units wide and drawn on a white page as tall as its content (at
// most 32767 rows); null when no picture of that size could be made.
std::unique_ptr<tools::PictureCanvas> RenderFlow(DWord& flow, int width);

} // namespace wordtool
