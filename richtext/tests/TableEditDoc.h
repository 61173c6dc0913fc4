// A flow holding one table for the tests of table editing: the table's model written out as text
// (each flow by a label that stays with it), its current cell set by walking, and the undo
// history of the flow's view.
#pragma once

#include "FlowDoc.h"
#include <wordhost/UndoHistory.h>

#include <jvword32/DContext.h>
#include <jvword32/DTable.h>

#include <map>
#include <string>
#include <vector>

namespace testhost {

// A filled table whose cells can span, which can take a caption, and which notes the roles the
// engine gives its cells.
class Grid : public Table {
public:
    explicit Grid(DWord* flow)
        : Table(flow)
    {
    }
    DPiece* Copy() const override { return new Grid(*this); }

    void SetSizes(int width, int widthUnit) { m_nWidth = width, m_nWidthUnit = widthUnit; }
    void SetFooter(int rows) { m_nFooterRows = rows; }
    int* ColumnWidths() const { return m_pColumnWidths; }
    int* RowHeights() const { return m_pRowHeights; }
    int Width() const { return m_nWidth; }

    // Makes (row, column) the current cell by walking to it; a row below 1 without a caption is
    // the place before the table's first row.
    void MoveTo(int row, int column)
    {
        GetPointer(0);
        auto& walk = static_cast<DTableIterator&>(*GetIterator());
        walk.RestartState();
        int more = 0;
        if (row < 1) {
            if (!m_pCaption || walk.GetRow() != 0)
                walk.GetUp(&more);
            return;
        }
        for (int steps = 0; steps <= kMaxCells && (walk.GetRow() != row || walk.GetColumn() != column);
             ++steps)
            walk.GetRight(&more);
    }
    int Row() { return static_cast<DTableIterator&>(*GetIterator()).GetRow(); }
    int Column() { return static_cast<DTableIterator&>(*GetIterator()).GetColumn(); }

    void SetHeadersAttr(DWord* cell, UNDO_MODE, void**) override { roles.push_back("H" + Where(cell)); }
    void SetCellsAttr(DWord* cell, UNDO_MODE, void**) override { roles.push_back("B" + Where(cell)); }
    void SetFootersAttr(DWord* cell, UNDO_MODE, void**) override { roles.push_back("F" + Where(cell)); }

    // "row,column" of a cell, "-" for none.
    std::string Where(const DWord* cell) const
    {
        for (int r = 1; cell && r <= m_nRows; ++r) {
            for (int c = 1; c <= m_nColumns; ++c) {
                if (GetCell(r, c) == cell)
                    return std::to_string(r) + "," + std::to_string(c);
            }
        }
        return "-";
    }

    // The model: counts, caption, each position (a flow's label and its spans, '.' where covered),
    // set sizes and units, the set lists and the word object's values.
    std::string Dump(std::map<const DWord*, int>& labels) const
    {
        const auto label = [&](const DWord* flow) {
            auto [it, fresh] = labels.emplace(flow, static_cast<int>(labels.size()));
            return "#" + std::to_string(it->second);
        };
        const auto spans = [](const DWord* flow) {
            int a = 0, b = 0, c = 0, d = 0;
            flow->GetSpecialAttr(&a, &b, &c, &d);
            return "(" + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " "
                + std::to_string(d) + ")";
        };
        std::string out = std::to_string(m_nRows) + "x" + std::to_string(m_nColumns) + " h"
            + std::to_string(m_nHeaderRows) + " f" + std::to_string(m_nFooterRows) + " caption "
            + std::to_string(m_nCaptionAlign);
        if (m_pCaption)
            out += " " + label(m_pCaption) + spans(m_pCaption);
        out += m_pCells ? "\n" : "\nno matrix\n";
        for (int r = 0; m_pCells && r < m_nRows; ++r) {
            for (int c = 0; c < m_nColumns; ++c) {
                const DWord* cell = m_pCells[r * m_nColumns + c];
                out += cell ? label(cell) + spans(cell) + " " : ". ";
            }
            out += "\n";
        }
        // An automatic width or height is the last layout's result, not the model's.
        const auto size = [](int value, int unit) {
            return unit == kUnitAuto ? std::string("auto")
                                     : std::to_string(value) + "/" + std::to_string(unit);
        };
        out += "size " + size(m_nWidth, m_nWidthUnit) + " " + size(m_nHeight, m_nHeightUnit) + " widths";
        for (int c = 0; m_pColumnWidths && c < m_nColumns; ++c)
            out += " " + std::to_string(m_pColumnWidths[c]);
        out += " heights";
        for (int r = 0; m_pRowHeights && r <= m_nRows; ++r)
            out += " " + std::to_string(m_pRowHeights[r]);
        out += " box " + std::to_string(GetBorder()) + " " + std::to_string(GetCellPadding()) + " "
            + std::to_string(GetCellSpacing());
        return out;
    }

    std::vector<std::string> roles;
};

// A flow "ab|" followed by a table in a paragraph of its own, the caret on the table.
class TableDoc : public Doc {
public:
    TableDoc(int rows, int columns)
        : Doc("ab|")
        , history(m_view)
    {
        auto* grid = new Grid(&flow);
        flow.Append(grid);
        grid->Fill(rows, columns);
        CaretOnTable();
    }

    // The table in the flow (a structural change puts a copy in its place).
    Grid& Table()
    {
        DContext* tree = flow.GetContext();
        for (POSITION n = tree->GetHeadPosition(); n; n = tree->GetNextInOrder(n)) {
            DPiece* piece = tree->GetKind(n) != NODE_END ? tree->GetAt(n) : nullptr;
            if (piece && IsPieceKind(piece->GetType(), PIECE_TABLE))
                return *static_cast<Grid*>(piece);
        }
        throw std::logic_error("no table in the flow");
    }
    void CaretOnTable()
    {
        DPoint at = flow.GetCaretPosition();
        ASSERT_TRUE(Table().GetContextLocation(at));
        flow.SetCaretPosition(at);
    }
    std::string Dump() { return Table().Dump(labels); }
    // Undoes (redoes) every action the view received; the number replayed.
    int UndoAll()
    {
        history.TakeNew();
        int n = 0;
        while (history.Undo(flow))
            ++n;
        return n;
    }
    int RedoAll()
    {
        int n = 0;
        while (history.Redo(flow))
            ++n;
        return n;
    }

    UndoHistory history;
    std::map<const DWord*, int> labels;
};

} // namespace testhost
