// How often this thread's engine took the steps whose number should follow what a user changed,
// not the size of the whole document. Tests read them at two sizes of a document and compare, as
// a count does not move with the machine's load the way time does.
#pragma once

#include <jvword32/Export.h>

namespace richtext {

struct WorkCounts {
    long long viewChanges = 0; // a flow asked to take a view as its current one
    long long recordsRenumbered = 0; // a view's records of its flows renumbered by a detach
    long long paragraphsMeasured = 0; // paragraphs walked to measure a flow's content size
    long long indexEntriesPassed = 0; // paragraph-top index entries built, renumbered or summed
    long long orderSteps = 0; // pieces passed to tell which of two positions comes first
    // Lines and pieces passed to find the line holding a position, or a box at a point.
    long long linesPassed = 0;
    long long markSteps = 0; // pieces walked back to find the paragraph mark of a position
    long long piecesSurveyed = 0; // pieces of a paragraph checked before laying it out again
};

JVWORD32_API WorkCounts& Work();

} // namespace richtext
