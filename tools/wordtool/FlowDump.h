// The tree of a flow as text: one line per piece, indented by its depth in the tree, with the
// text of runs and the attributes of paragraphs and boxes; a table's cells on lines of their own.
#pragma once

#include <string>

class DWord;

namespace wordtool {

std::string DumpFlow(DWord& flow);

} // namespace wordtool
