// The line breaker's work on one paragraph, for the reflow driver.
#pragma once

#include <jvword32/DPoint.h>

#include <vector>

class DHardBreak;

namespace richtext {

struct RunEdit;

// The floating boxes beside the lines as the layout runs down the flow: {width taken, height
// still to go} per box on each side, and the widths taken in all.
struct FloatStacks {
    std::vector<SIZE> left;
    std::vector<SIZE> right;
    int leftWidth = 0;
    int rightWidth = 0;
};

// The lines a layout of a paragraph made anew, [first, end); the others it kept.
struct NewLines {
    int first = 0;
    int end = 0;
};

// Rebuilds the lines of the paragraph that `mark` (at `at`) heads, in the current view. The
// stacks hold the floats entering the paragraph and come back holding those that leave it.
// `firstOfLayout` keeps the stored clear offset of the paragraph a layout starts with: its
// stored stacks were cleared already. After an edit inside one run (`edit`), a paragraph
// without floats is laid out from the line before the edit until a line starts where an old
// one did; `made` (may be null) learns which lines it made. Returns the position of the mark that
// ends the paragraph.
DPoint BreakParagraph(DPaint& paint, DHardBreak& mark, const DPoint& at, FloatStacks& floats,
    bool firstOfLayout, const RunEdit* edit = nullptr, NewLines* made = nullptr);

} // namespace richtext
