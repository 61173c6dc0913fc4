// The line breaker's work on one paragraph, for the reflow driver.
#pragma once

#include <jvword32/DPoint.h>

#include <vector>

class DHardBreak;

namespace richtext {

// The floating boxes beside the lines as the layout runs down the flow: {width taken, height
// still to go} per box on each side, and the widths taken in all.
struct FloatStacks {
    std::vector<SIZE> left;
    std::vector<SIZE> right;
    int leftWidth = 0;
    int rightWidth = 0;
};

// Rebuilds the lines of the paragraph that `mark` (at `at`) heads, in the current view. The
// stacks hold the floats entering the paragraph and come back holding those that leave it.
// `firstOfLayout` keeps the stored clear offset of the paragraph a layout starts with: its
// stored stacks were cleared already. Returns the position of the mark that ends the paragraph.
DPoint BreakParagraph(
    DPaint& paint, DHardBreak& mark, const DPoint& at, FloatStacks& floats, bool firstOfLayout);

} // namespace richtext
