// The reflow driver's fast repaint after one typed or deleted character: whether the edit can
// have moved words between lines (decided on the lines as they were), and the repaint of the one
// line once the paragraph is laid out again.
#pragma once

#include <jvword32/DPiece.h>

#include <vector>

class DHardBreak;
class DPoint;
class DUpdateWord;
struct DSymbol;

namespace richtext {

// The edited line as it was before the re-layout.
struct EditedLine {
    DHardBreak* mark = nullptr;
    int line = 0;
    int lineCount = 0;
    int offset = 0; // of the edit from the line's first character
    DMetrics metrics;
    int align = 0;
};

// Describes the line of the edit at `where` before the re-layout; false when its paragraph has
// no lines in this view or the symbol says nothing of the place.
bool DescribeEditedLine(const DPoint& where, const DSymbol& symbol, EditedLine* out);

// The decisions of the typed and the deleted character paths, on the lines before re-layout:
// true when the edited line may be repainted alone.
bool PlanTyped(DUpdateWord& driver, DPaint& paint, DPoint& where, const DSymbol& symbol, EditedLine& edited);
bool PlanDeleted(
    DUpdateWord& driver, DPaint& paint, DPoint& where, const DSymbol& symbol, EditedLine& edited);

// True when the re-layout left every line of the edited paragraph as it was, but for the edited
// line's width, which changed by `widthChange`: no word moved between lines.
bool LinesKeptButEdited(const std::vector<DMetrics>& before, DHardBreak& mark, int line, int widthChange);

// Erases the edited line's text area (between the floats beside it, as tall as the line or the
// deleted character) and draws the line again from its new record.
void RepaintEdited(DPaint& paint, const DSymbol& symbol, const EditedLine& edited, bool inserted);

} // namespace richtext
