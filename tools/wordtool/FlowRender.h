// A flow laid out in a view of a given width and drawn into a picture.
#pragma once

#include <tools/PictureCanvas.h>

#include <memory>
#include <string>

class DWord;

namespace wordtool {

// The tallest picture drawn: the drawing coordinates end there.
constexpr int kLargestPictureHeight = 32767;

// The flow laid out `width` units wide and drawn on a white page as tall as its content, cut at
// kLargestPictureHeight rows; the content's own height goes to `contentHeight`. Null when no
// picture of that size could be made.
std::unique_ptr<tools::PictureCanvas> RenderFlow(DWord& flow, int width, int* contentHeight);

} // namespace wordtool
