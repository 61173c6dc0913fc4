// A flow laid out in a view of a given width, as text: one row per line.
#pragma once

#include <string>

class DWord;

namespace wordtool {

// Lays `flow` out in a view `width` units wide and lists its lines in document order, one row
// each: the character offsets of the line's first and last positions from the head of the flow
// (each paragraph mark counts one character; a line's first position is taken past the mark or
// line break it starts with), then the line's width and height.
std::string ListLines(DWord& flow, int width);

} // namespace wordtool
