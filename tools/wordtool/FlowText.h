// A flow's text as the tool prints it: marked, for replay's output and the tree dump, or plain,
// for "wordtool text".
#pragma once

#include <string>

class DWord;

namespace wordtool {

enum class TextForm {
    Marked, // a line break as "[br]", a box as "[box]", a table as "[table A | B / C | D]"
    Plain, // a line break as a new line, boxes left out, a table's rows as lines of cells
};
// The flow's text: a line per paragraph, tabs as tabs. In plain form a table starts a line,
// its caption has a line of its own, and each row is a line of its cells' texts with a tab
// between two cells (a cell's paragraphs and line breaks as new lines).
std::string FlowText(DWord& flow, TextForm form = TextForm::Marked);

// A cell's text on one line, as in the marked form, with a backslash and "n" between paragraphs.
std::string CellText(DWord& cell);

} // namespace wordtool
