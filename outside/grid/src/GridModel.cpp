// The grid's state and layout.
#include "GridModel.h"

#include <pravane/grid/Grid.h>

#include <algorithm>

namespace outside {
namespace {

constexpr LONG kDefaultRowTwips = 255; // 17 pixels: a line of the dialog font and its margins
constexpr LONG kDefaultColTwips = 960; // 64 pixels
// One fixed and one scrolled row or column, so that the initial current cell at 1, 1 exists.
constexpr int kDefaultCount = 2;
// Sizes beyond this many twips (about 4,000 pixels) are held to it, so positions stay in range.
constexpr LONG kMaxCellTwips = 15 * 4096;

// Text returns a reference, so a cell without a text needs a string that outlives the call.
const std::string kNoText;

// The first scrolled row or column from which the rest of the axis still fills the room the
// client leaves after the fixed one: where scrolling stops.
int LastScrollStart(const GridAxis& axis, int clientPixels)
{
    // Negative when the client is smaller than the fixed part; the loop then stops at once and the
    // last row or column is the answer.
    const long long room = clientPixels - axis.Pixels(0);
    int first = axis.Count() - 1;
    long long used = axis.Pixels(first);
    // Walks back from the end while one more still fits whole. With ten rows of 17 pixels and a
    // client of 100, the room is 83: rows 9 to 6 use 68, row 5 would make 85, so the result is 6.
    while (first > 1 && used + axis.Pixels(first - 1) <= room) {
        --first;
        used += axis.Pixels(first);
    }
    // With only the fixed row or column, first is 0, but scroll positions never go below 1.
    return std::max(1, first);
}

} // namespace

GridAxis::GridAxis(LONG defaultTwips)
    : m_defaultTwips(defaultTwips)
    , m_twips(kDefaultCount, defaultTwips)
{
}

// Sizes that remain are kept and new ones get the default, so shrinking and growing again loses
// the sizes cut off. The count must already be checked by the caller.
void GridAxis::SetCount(int count)
{
    m_twips.resize(static_cast<size_t>(count), m_defaultTwips);
    m_offsets.clear();
}

void GridAxis::SetTwips(int index, LONG twips)
{
    m_twips[static_cast<size_t>(index)] = std::clamp<LONG>(twips, 0, kMaxCellTwips);
    m_offsets.clear();
}

// The table has one entry more than the axis, so Offset(Count()) is the whole length, and a built
// table is never empty. Three rows of 17 pixels give 0, 17, 34, 51. This const method may write
// the table, so even readers must not run at once on several threads.
long long GridAxis::Offset(int index) const
{
    if (m_offsets.empty()) {
        m_offsets.resize(m_twips.size() + 1);
        long long sum = 0;
        for (size_t i = 0; i < m_twips.size(); ++i) {
            m_offsets[i] = sum;
            // Each size is rounded down before it is added, as Pixels does, so that neighbouring
            // cells meet exactly. At 15 twips a pixel, two rows of 25 twips take 1 + 1 pixels, not
            // 50 / 15 = 3.
            sum += m_twips[i] / kGridTwipsPerPixel;
        }
        m_offsets.back() = sum;
    }
    return m_offsets[static_cast<size_t>(std::clamp(index, 0, Count()))];
}

GridModel::GridModel()
    : m_rows(kDefaultRowTwips)
    , m_cols(kDefaultColTwips)
{
}

bool GridModel::SetRows(int rows)
{
    if (rows < 1 || rows > kGridMaxCount)
        return false;
    m_rows.SetCount(rows);
    // The texts only shrink here; SetText adds rows when they are needed. Texts cut off do not
    // return when the grid grows again.
    if (m_texts.size() > static_cast<size_t>(rows))
        m_texts.resize(static_cast<size_t>(rows));
    const int last = rows - 1;
    // Everything that points past the end is pulled onto the last row: going from ten rows to five
    // turns a selection of rows 6 to 8 into row 4 alone.
    m_current.row = std::min(m_current.row, last);
    m_selection.row1 = std::min(m_selection.row1, last);
    m_selection.row2 = std::min(m_selection.row2, last);
    // Only the count limits the position here, since the client size is not known; ScrollTo
    // applies the tighter limit.
    m_topRow = std::clamp(m_topRow, 1, std::max(1, last));
    return true;
}

bool GridModel::SetCols(int cols)
{
    if (cols < 1 || cols > kGridMaxCount)
        return false;
    m_cols.SetCount(cols);
    // Rows hold different numbers of texts, so each is cut only if it reaches past the new last
    // column.
    for (std::vector<std::string>& row : m_texts)
        if (row.size() > static_cast<size_t>(cols))
            row.resize(static_cast<size_t>(cols));
    const int last = cols - 1;
    m_current.col = std::min(m_current.col, last);
    m_selection.col1 = std::min(m_selection.col1, last);
    m_selection.col2 = std::min(m_selection.col2, last);
    m_leftCol = std::clamp(m_leftCol, 1, std::max(1, last));
    return true;
}

// A cell never written reads as empty. The reference holds only until the texts are next changed.
const std::string& GridModel::Text(GridCell cell) const
{
    if (cell.row < 0 || static_cast<size_t>(cell.row) >= m_texts.size())
        return kNoText;
    const std::vector<std::string>& row = m_texts[static_cast<size_t>(cell.row)];
    return cell.col >= 0 && static_cast<size_t>(cell.col) < row.size() ? row[static_cast<size_t>(cell.col)]
                                                                       : kNoText;
}

void GridModel::SetText(GridCell cell, std::string text)
{
    if (cell.row < 0 || cell.row >= Rows() || cell.col < 0 || cell.col >= Cols())
        return;
    if (m_texts.size() <= static_cast<size_t>(cell.row)) {
        // Clearing a cell that was never written allocates nothing. A first text at row 3, column
        // 2 makes four rows, of which only the last holds strings, three of them.
        if (text.empty())
            return;
        m_texts.resize(static_cast<size_t>(cell.row) + 1);
    }
    std::vector<std::string>& row = m_texts[static_cast<size_t>(cell.row)];
    if (row.size() <= static_cast<size_t>(cell.col)) {
        if (text.empty())
            return;
        row.resize(static_cast<size_t>(cell.col) + 1);
    }
    row[static_cast<size_t>(cell.col)] = std::move(text);
}

// Zero is allowed and hides the row, which keeps its number and texts.
bool GridModel::SetRowHeight(int row, LONG twips)
{
    if (row < 0 || row >= Rows() || twips < 0)
        return false;
    m_rows.SetTwips(row, twips);
    return true;
}

bool GridModel::SetColWidth(int col, LONG twips)
{
    if (col < 0 || col >= Cols() || twips < 0)
        return false;
    m_cols.SetTwips(col, twips);
    return true;
}

bool GridModel::SetCurrent(GridCell cell)
{
    if (cell.row < 0 || cell.row >= Rows() || cell.col < 0 || cell.col >= Cols())
        return false;
    m_current = cell;
    m_selection = { cell.row, cell.row, cell.col, cell.col };
    return true;
}

// Leaves the current cell alone. The corners may come in any order: anchor 5, 3 and extent 2, 7
// select rows 2 to 5 and columns 3 to 7.
void GridModel::Select(GridCell anchor, GridCell extent)
{
    const auto row = [&](int r) { return std::clamp(r, 0, Rows() - 1); };
    const auto col = [&](int c) { return std::clamp(c, 0, Cols() - 1); };
    m_selection = { row(std::min(anchor.row, extent.row)), row(std::max(anchor.row, extent.row)),
        col(std::min(anchor.col, extent.col)), col(std::max(anchor.col, extent.col)) };
}

int GridModel::MaxTopRow(int clientHeight) const
{
    return LastScrollStart(m_rows, clientHeight);
}

int GridModel::MaxLeftCol(int clientWidth) const
{
    return LastScrollStart(m_cols, clientWidth);
}

void GridModel::ScrollTo(int topRow, int leftCol, SIZE client)
{
    // std::clamp needs its upper limit to be no less than the lower, which holds because
    // LastScrollStart returns at least 1.
    m_topRow = std::clamp(topRow, 1, MaxTopRow(client.cy));
    m_leftCol = std::clamp(leftCol, 1, MaxLeftCol(client.cx));
}

bool GridModel::EnsureVisible(GridCell cell, SIZE client)
{
    int top = m_topRow, left = m_leftCol;
    // A fixed cell is always in view, so it asks for no scrolling on its axis.
    if (cell.row >= 1) {
        // A row above the top becomes the top; one below moves the top down just far enough. With
        // rows of 17 pixels, a client of 100 and top 1, row 7 needs top 4: 51 + 17 + 17 = 85 fits,
        // while top 3 would need 102. A row taller than the room ends up as the top.
        if (cell.row < top)
            top = cell.row;
        else
            while (top < cell.row
                && RowTop(cell.row) - RowTop(top) + m_rows.Pixels(0) + m_rows.Pixels(cell.row) > client.cy)
                ++top;
    }
    if (cell.col >= 1) {
        if (cell.col < left)
            left = cell.col;
        else
            while (left < cell.col
                && ColLeft(cell.col) - ColLeft(left) + m_cols.Pixels(0) + m_cols.Pixels(cell.col) > client.cx)
                ++left;
    }
    const int oldTop = m_topRow, oldLeft = m_leftCol;
    // ScrollTo also applies the limits for this client size, so the position can change even when
    // the cell was already in view.
    ScrollTo(top, left, client);
    return m_topRow != oldTop || m_leftCol != oldLeft;
}

int GridModel::RowTop(int row) const
{
    if (row < 1)
        return 0;
    // Scrolled rows start below the fixed one. With rows of 17 pixels and top row 3, row 3 is at
    // 17 + 51 - 51 = 17 and row 1 at 17 + 17 - 51 = -17.
    return static_cast<int>(m_rows.Offset(0 + 1) + m_rows.Offset(row) - m_rows.Offset(m_topRow));
}

int GridModel::ColLeft(int col) const
{
    if (col < 1)
        return 0;
    return static_cast<int>(m_cols.Offset(1) + m_cols.Offset(col) - m_cols.Offset(m_leftCol));
}

RECT GridModel::CellRect(GridCell cell) const
{
    const int left = ColLeft(cell.col), top = RowTop(cell.row);
    return { left, top, left + m_cols.Pixels(cell.col), top + m_rows.Pixels(cell.row) };
}

GridView GridModel::View(SIZE client) const
{
    GridView v;
    v.fixedHeight = m_rows.Pixels(0);
    v.fixedWidth = m_cols.Pixels(0);
    v.firstRow = m_topRow;
    v.lastRow = m_topRow - 1;
    // The step adds the height of the row just taken in. With rows of 17 pixels, top 1 and a
    // client of 100, y runs 17, 34, 51, 68, 85 and stops at 102, so row 5 is last and partly cut
    // off. Rows of no height do not move y, and the row count ends the loop.
    for (long long y = v.fixedHeight; v.lastRow + 1 < Rows() && y < client.cy; y += m_rows.Pixels(v.lastRow))
        ++v.lastRow;
    v.firstCol = m_leftCol;
    v.lastCol = m_leftCol - 1;
    for (long long x = v.fixedWidth; v.lastCol + 1 < Cols() && x < client.cx; x += m_cols.Pixels(v.lastCol))
        ++v.lastCol;
    return v;
}

std::optional<GridCell> GridModel::HitTest(POINT pt, SIZE client) const
{
    if (pt.x < 0 || pt.y < 0 || pt.x >= client.cx || pt.y >= client.cy)
        return std::nullopt;
    const GridView v = View(client);
    GridCell cell;
    // The fixed row is tested first because rows scrolled away have positions that can fall under
    // it.
    if (pt.y < v.fixedHeight) {
        cell.row = 0;
    } else {
        cell.row = -1;
        // The rows run downwards, so the first one ending below the point contains it. A row of no
        // height ends where it starts and is never hit.
        for (int r = v.firstRow; r <= v.lastRow; ++r)
            if (pt.y < RowTop(r) + m_rows.Pixels(r)) {
                cell.row = r;
                break;
            }
    }
    if (pt.x < v.fixedWidth) {
        cell.col = 0;
    } else {
        cell.col = -1;
        for (int c = v.firstCol; c <= v.lastCol; ++c)
            if (pt.x < ColLeft(c) + m_cols.Pixels(c)) {
                cell.col = c;
                break;
            }
    }
    // Past the last row or column there is no cell, even when the point lies level with a fixed
    // one.
    if (cell.row < 0 || cell.col < 0)
        return std::nullopt;
    return cell;
}

} // namespace outside
