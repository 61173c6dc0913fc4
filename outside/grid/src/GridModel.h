// The grid's state without a window: cell texts, row and column sizes, the current cell, the
// selection and the scroll position, and the one layout that painting and hit testing share.
#pragma once

#include <win32/WinTypes.h>

#include <optional>
#include <string>
#include <vector>

namespace outside {

struct GridCell {
    int row = 0;
    int col = 0;
    friend bool operator==(const GridCell&, const GridCell&) = default;
};

// Inclusive bounds.
struct GridRange {
    int row1 = 0, row2 = 0, col1 = 0, col2 = 0;
    bool Contains(GridCell c) const
    {
        return c.row >= row1 && c.row <= row2 && c.col >= col1 && c.col <= col2;
    }
    friend bool operator==(const GridRange&, const GridRange&) = default;
};

// One axis (rows or columns): sizes in twips and positions in pixels, summed on demand.
class GridAxis {
public:
    explicit GridAxis(LONG defaultTwips);
    int Count() const { return static_cast<int>(m_twips.size()); }
    void SetCount(int count);
    LONG Twips(int index) const { return m_twips[static_cast<size_t>(index)]; }
    void SetTwips(int index, LONG twips);
    int Pixels(int index) const { return static_cast<int>(Twips(index) / 15); }
    // Pixels before the index from the axis's start, fixed part included.
    long long Offset(int index) const;

private:
    LONG m_defaultTwips;
    std::vector<LONG> m_twips;
    mutable std::vector<long long> m_offsets; // empty when stale
};

// What lies in the client area: the scrolled rows and columns shown after the fixed ones.
struct GridView {
    int fixedHeight = 0; // pixels of the fixed row
    int fixedWidth = 0; // pixels of the fixed column
    int firstRow = 1; // first scrolled row shown
    int lastRow = 0; // last row shown, partly or whole (lastRow < firstRow: none)
    int firstCol = 1;
    int lastCol = 0;
};

class GridModel {
public:
    GridModel();

    int Rows() const { return m_rows.Count(); }
    int Cols() const { return m_cols.Count(); }
    // 1 to kGridMaxCount; the current cell, the selection and the scroll position follow in.
    bool SetRows(int rows);
    bool SetCols(int cols);

    const std::string& Text(GridCell cell) const;
    void SetText(GridCell cell, std::string text);

    LONG RowHeight(int row) const { return m_rows.Twips(row); }
    LONG ColWidth(int col) const { return m_cols.Twips(col); }
    int RowPixels(int row) const { return m_rows.Pixels(row); }
    int ColPixels(int col) const { return m_cols.Pixels(col); }
    bool SetRowHeight(int row, LONG twips);
    bool SetColWidth(int col, LONG twips);

    GridCell Current() const { return m_current; }
    // Moves the current cell and makes it the selection. False when the cell is outside.
    bool SetCurrent(GridCell cell);
    const GridRange& Selection() const { return m_selection; }
    // The selection from the anchor to the extent, both kept inside the grid.
    void Select(GridCell anchor, GridCell extent);

    int TopRow() const { return m_topRow; }
    int LeftCol() const { return m_leftCol; }
    // Scroll positions are the first scrolled row and column shown; both are held between the
    // first after the fixed ones and the last that still fills the client area.
    void ScrollTo(int topRow, int leftCol, SIZE client);
    int MaxTopRow(int clientHeight) const;
    int MaxLeftCol(int clientWidth) const;
    // Scrolls so that the cell shows whole where it can. True when the position changed.
    bool EnsureVisible(GridCell cell, SIZE client);

    // The layout for a client area of this size.
    GridView View(SIZE client) const;
    // A cell's rectangle in client pixels, where it is drawn at the present scroll position
    // (cells scrolled away lie outside the client area).
    RECT CellRect(GridCell cell) const;
    int RowTop(int row) const;
    int ColLeft(int col) const;
    std::optional<GridCell> HitTest(POINT pt, SIZE client) const;

private:
    GridAxis m_rows;
    GridAxis m_cols;
    // Texts row by row; a row's vector holds up to its last written column.
    std::vector<std::vector<std::string>> m_texts;
    GridCell m_current { 1, 1 };
    GridRange m_selection { 1, 1, 1, 1 };
    int m_topRow = 1;
    int m_leftCol = 1;
};

} // namespace outside
