// What the table's editing commands share inside a table, and what its undo steps put back: the
// current cell, a cell placed with or without owning what it replaces, the matrix fitted to a new
// size, the header and footer counts, and single entries of the set width and height lists.
#pragma once

#include <jvword32/DTable.h>
#include <jvword32/DUndo.h>

#include <string>

class DTableEdit {
public:
    // The table's current cell, 1-based; row 0 (or less) stands for the caption row.
    static int CurrentRow(DTable& table);
    static int CurrentColumn(DTable& table);
    static DWordObjectIterator& Walk(DTable& table);

    // AssignCell with a choice: an owning placement hands the flow it replaces to its undo step
    // (or deletes it under mode 0); a placement that moves a cell the table keeps releases
    // nothing, in any state of the undo history.
    static void PlaceCell(
        DTable& table, DWord* cell, int row, int column, UNDO_MODE mode, void** out, bool owning);
    // A new rows x columns matrix keeping each cell at its place inside the new size (their spans
    // clipped to it) and deleting the cells outside.
    static void CorrectCellsMatrix(DTable& table, int rows, int columns);

    static int& CaptionAlign(DTable& table) { return table.m_nCaptionAlign; }
    static int& HeaderRows(DTable& table) { return table.m_nHeaderRows; }
    static int& FooterRows(DTable& table) { return table.m_nFooterRows; }
    // Entries of the set lists (row 1-based, index 0 the caption; column 1-based); 0 and no
    // change where the table keeps no list.
    static int RowHeight(const DTable& table, int row);
    static void SetRowHeight(DTable& table, int row, int height);
    static int ColumnWidth(const DTable& table, int column);
    static void SetColumnWidth(DTable& table, int column, int width);

    // The point edits of the table are named at: the caret of the flow that holds it.
    static const DPoint* Caret(DTable& table);
    // Steps are kept only under the recording modes.
    static bool Records(const DUndoState& scope) { return scope.GetMode() > UNDO_KEEP; }
    static std::string ActionName(unsigned id);
    // The current cell becomes the current flow of the views of the flow that holds the table.
    static void ShowCurrentCell(DTable& table);
    // The logical size applied again, so the box and the flow around it follow the change.
    static void ReapplySize(DTable& table);
};
