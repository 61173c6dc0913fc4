// Where the list view puts things, read by painting, hit testing, scrolling and the keyboard:
// items sit in cells that fill lines, either rows (report, and icon views aligned to the top)
// or columns (the list, and icon views aligned to the left), and the view scrolls by lines.
#pragma once

#include <win32/CommCtrl.h>

namespace comctl {

struct ListViewMetrics {
    UINT view = LVS_ICON; // LVS_ICON, LVS_REPORT, LVS_SMALLICON or LVS_LIST
    bool alignLeft = false;
    bool header = true; // report view with a column header
    RECT client {};
    int lineHeight = 13; // of the control's font
    SIZE smallIcon {}; // image sizes; zero without a list
    SIZE largeIcon {};
    int widestLabel = 0; // in pixels, for list and small-icon cells
    int columnsWidth = 0; // report view: all columns
    int firstColumnWidth = 0;
    int scroll = 0; // the first line shown
};

class ListViewLayout {
public:
    explicit ListViewLayout(const ListViewMetrics& m);

    bool FlowsInRows() const { return m_rows; }
    int HeaderHeight() const { return m_headerHeight; }
    SIZE Cell() const { return m_cell; }
    // Cells in a line (per row when flowing in rows, per column otherwise).
    int Across() const { return m_across; }
    int LinesFor(int count) const { return count <= 0 ? 0 : (count + m_across - 1) / m_across; }
    // Whole lines the client area shows.
    int LinesPerPage() const;
    int LineOf(int index) const { return index / m_across; }

    RECT Bounds(int index) const;
    RECT IconRect(int index) const;
    // Report view: the first column after the icon; icon views: the label area below the icon.
    RECT LabelRect(int index) const;
    // Report view: the cell of a column, from its left edge and width.
    RECT SubItemRect(int index, int left, int width) const;

    // The item under a client point and which part of it (LVHT_*); -1 with LVHT_NOWHERE.
    int HitTest(POINT pt, int count, UINT& flags) const;
    // The item a navigation key moves to from `index`, kept within the items.
    int Neighbour(int index, UINT vk, int count) const;

private:
    ListViewMetrics m_m;
    bool m_rows;
    int m_headerHeight;
    SIZE m_cell;
    int m_across;
};

} // namespace comctl
