// The tables of a flow and the flows they hold: where each table stands among the flow's
// characters (as finding counts them), its caption and cells in reading order, and every flow
// of a document, the cells of nested tables too.
#pragma once

#include <vector>

class DTable;
class DWord;

namespace wordtool {

struct TableInFlow {
    int offset; // from the head, each piece that is not text counting one, as DWord::FindAll
    DTable* table;
};
// The tables standing in `flow` itself, in order.
std::vector<TableInFlow> TablesOf(DWord& flow);

struct CellOfTable {
    int row; // 0 for the caption, else 1-based
    int column;
    DWord* flow;
};
// The caption when the table has one, then the cells row by row; a position a span covers is
// left out.
std::vector<CellOfTable> CellsOf(const DTable& table);

// `flow`, then the caption and cells of each of its tables, each followed by the flows of its own
// tables.
std::vector<DWord*> FlowsOf(DWord& flow);

} // namespace wordtool
