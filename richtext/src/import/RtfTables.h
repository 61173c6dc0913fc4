// A table the RTF reader is reading: the definition of the current row (its cells' right edges
// and horizontal merges, its height), the builder its rows go to and the flow it goes into (the
// document's, or for a nested table the cell of the table around it).
#pragma once

#include <jvword32/DTable.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

class DHardBreak;

namespace richtext {

// A row's definition: its cells' right edges and merges, its height, the padding of its cells.
struct RtfRowDefinition {
    // How a cell of the row definition takes part in a merge.
    enum class Merge { None, First, Continued };
    struct CellDefinition {
        int rightEdge = 0; // flow units
        Merge merge = Merge::None; // with the cells beside it
        Merge verticalMerge = Merge::None; // with the cell above or below it
    };

    // Takes a row-definition word (\trowd, \cellx, the merges, \trrh, \trgaph, \trhdr) with its number
    // in twips, measured for `flow`; false for any other word.
    bool Take(int id, int number, DWord& flow);

    std::vector<CellDefinition> cells; // \cellx of the row
    Merge nextMerge = Merge::None; // for the \cellx that follows
    Merge nextVerticalMerge = Merge::None;
    int height = 0; // flow units; 0 automatic
    bool header = false; // \trhdr: a header row, read as a body row and named
    int padding = 0; // \trgaph, half the room between two cells' text: flow units around each cell's
};

struct RtfTable {
    explicit RtfTable(DWord& holder)
        : builder(&holder)
        , holder(holder)
    {
    }

    using Merge = RtfRowDefinition::Merge;
    using CellDefinition = RtfRowDefinition::CellDefinition;

    DTableBuilder builder;
    DWord& holder;
    RtfRowDefinition row; // of the current row
    bool inRowDefinition = false; // from \trowd to \row: content belongs to the row even without \intbl
    bool rowOpen = false; // the builder has the row that cells go to
    bool edgesInOrder = true; // the row's edges rise from left to right: cells stand between them
    size_t nextCell = 0; // the definition the next cell takes
    bool cellOpen = false; // content goes to `cell` until \cell
    DWord* cell = nullptr; // null when the builder refused the cell: its content goes to the holder
    DWord* mergeHead = nullptr; // the cell the row's following merged cells belong to
    DHardBreak* outerMark = nullptr; // the flow's open paragraph while a cell is read
    std::unordered_map<const DWord*, int> emptyCounts; // each cell's pieces while it held nothing
    uint64_t refusedCells = 0; // cells the builder refused (past the cell limit): read as text after it
    uint64_t firstRefusedAt = 0; // input offset of the first of them
};

} // namespace richtext
