// Tables: a word object whose cells form a grid of rows and columns, with an optional caption
// above or below, cells spanning several rows or columns, header and footer rows, set or
// automatic column widths and row heights, and the editing of rows, columns and spans with undo.
// The host derives its own table (it supplies Copy) and may format cells by their role through
// SetHeadersAttr, SetCellsAttr and SetFootersAttr.
#pragma once

#include <jvword32/DWordObject.h>

#include <cstdint>

class DTable;

// The table's attribute record: GetAttr makes one, SetAttr applies one.
struct DTableFormat {
    int nAlign;
    int nCaptionAlign; // kNoCaption, kCaptionAbove, any other value below
    int nMaxRows; // filled by GetAttr, ignored by SetAttr
    int nMaxColumns; // the same
    int nRows;
    int nColumns;
    int nHeaderRows;
    int nFooterRows;
    int nBorder;
    int nPadding;
    int nSpacing;
    int nWidth;
    int nHeight;
    int nWidthUnit;
    int nHeightUnit;
};

// Walks a table's cells in reading order: a caption above, the rows left to right, a caption
// below. Row -1 stands before the table, 0 on the caption, rows + 1 after the table.
class JVWORD32_API DTableIterator : public DWordObjectIterator {
public:
    explicit DTableIterator(DWordObject* table);
    DTableIterator(const DTableIterator& other) = default;
    DTableIterator& operator=(const DTableIterator& other) = default;

    void Restart() override;
    void SetCurrent(DWordObjectIterator& other) override;
    DWord* Current(int* more) override;
    DWord* Left(int* more) override;
    DWord* Right(int* more) override;
    DWord* Up(int* more) override;
    DWord* Down(int* more) override;

    int GetRow() const { return m_nRow; }
    int GetColumn() const { return m_nColumn; }

    // The table puts its current cell on a row and column (column 0: no cell).
    void SetPosition(int row, int column)
    {
        m_nRow = row;
        m_nColumn = column;
    }

private:
    // A null answer on a row of the table: a position another cell's span covers.
    bool OnCoveredPosition(const DWord* answer) const;

    int m_nRow = -1;
    int m_nColumn = 0;
    DTable* m_pTable;
};

class JVWORD32_API DTable : public DWordObject {
public:
    static constexpr int kNoCaption = -2;
    static constexpr int kCaptionAbove = 34;
    // Units of the table's width and height.
    static constexpr int kUnitAuto = 0;
    static constexpr int kUnitPercent = 1;
    static constexpr int kUnitFixed = 2;
    // Rows x columns never exceed this.
    static constexpr int kMaxCells = 5000;

    explicit DTable(DWord* owner = nullptr);
    DTable(const DTable& other);
    DTable& operator=(const DTable& other);
    ~DTable() override;

    void Draw(DPaint* paint, int from, int to) override;
    int GetType() const override { return PIECE_TABLE; }
    CAN_CHANGE CanChange() override { return 1; }
    void* GetAttr() override;
    void FreeAttr(void* attributes) override;
    void SetAttr(void* attributes, UNDO_MODE mode, void** out) override;
    int Open(DRIFF& riff) override;
    int Save(DRIFF& riff, int flag) override;
    void CalcLogSize(HDC dc, int a, int b, SIZE* size) override;
    UINT CanTrackRect() override;
    void UpdateTracking(RECT tracked, int done) override;
    void DeSelect() override;
    DWordObjectIterator* CreateIterator() override;
    int Resize(DWord* cell) override { return DWordObject::Resize(cell); }
    int CheckVertical(DWord* cell) override { return cell && cell == m_pCaption; }
    void ShowResizing(POINT p, SELECT edge) override;
    void ShowSpaning(POINT p, SELECT edge) override;
    void ChangeSizes(
        DWord* cell, SIZE padding, POINT p, SELECT edge, int whole, UNDO_MODE mode, void** out) override;
    void ChangeSpans(DWord* cell, SIZE padding, POINT p, SELECT edge, UNDO_MODE mode, void** out) override;
    int SetWordObjectRects(RECT parent, RECT* rect, int resize) override;
    SELECT GetSelect(DWord* cell, UINT keys, POINT* p, int strict) override;

    // Slots 63 to 65: the host formats a cell (null where a span covers the position) as a
    // header, body or footer cell; the engine's versions do nothing.
    virtual void SetHeadersAttr(DWord* cell, UNDO_MODE mode, void** out);
    virtual void SetCellsAttr(DWord* cell, UNDO_MODE mode, void** out);
    virtual void SetFootersAttr(DWord* cell, UNDO_MODE mode, void** out);

    // --- Model, cells and storage ---
    int GetRows() const { return m_nRows; }
    int GetColumns() const { return m_nColumns; }
    int GetHeaderRows() const { return m_nHeaderRows; }
    int GetFooterRows() const { return m_nFooterRows; }
    int GetCaptionAlign() const { return m_nCaptionAlign; }
    int GetWidthUnit() const { return m_nWidthUnit; }
    int GetHeightUnit() const { return m_nHeightUnit; }
    // 0 when the table has no owner flow.
    int GetMaxDimensions(int* maxRows, int* maxColumns, SIZE* cellUnit);
    // Row 0 is the caption; rows and columns count from 1. Null outside the table.
    DWord* GetCell(int row, int column) const;
    // Stores a flow without releasing the one it replaces; positions outside are ignored.
    void SetCell(DWord* cell, int row, int column);
    void AssignCell(DWord* cell, int row, int column, UNDO_MODE mode, void** out);
    // Structural changes without undo, one row or column per call; a negative count removes.
    void IncreaseRows(int row, int count);
    void DecreaseRows(int row, int count);
    void IncreaseColumns(int column, int count);
    void DecreaseColumns(int column, int count);
    // 0-based in and out: the cell whose span covers the position; 1 when that cell spans.
    int GetSpanCorner(int* row, int* column) const;
    static int GetSum(const int* list, int from, int to, int* nonZero);
    static int* ReAllocVector(int* list, int oldCount, int newCount, int at);

    // --- Editing with undo, on the iterator's current cell ---
    void InsertRow(UNDO_MODE mode, void** out);
    void DeleteRow(UNDO_MODE mode, void** out);
    void InsertColumn(UNDO_MODE mode, void** out);
    void DeleteColumn(UNDO_MODE mode, void** out);
    void GetCellMaxSpans(int& columnSpan, int& rowSpan);
    void SetCellSpans(int columnSpan, int rowSpan, DWord* cell, UNDO_MODE mode, void** out);
    void CorrectCaption(int align, UNDO_MODE mode, void** out);
    // 0 when a cell could not be made.
    int CorrectCells(const DTableFormat& format, UNDO_MODE mode, void** out);

    // --- Layout and drawing ---
    int* RecalcWidths(SIZE* available);
    int* RecalcHeights(SIZE* available);
    void RecalcCaptionRect(SIZE* cellArea);
    void SetCaptionRect(RECT unused, RECT* table, SIZE padding, SIZE spacing, int* y, int height);
    int InitializeRects(SIZE size);
    void GetInitialSizes(SIZE* table, SIZE* caption, SIZE* cell);
    void SetVisibleFlag(DWord* cell, RECT* clip, RECT* border);
    void UpdateColumn(int column);
    int GetTableWidth(int cellsWidth, SIZE border, SIZE padding, SIZE spacing) const;
    int GetCellsWidth(int tableWidth, SIZE border, SIZE padding, SIZE spacing) const;
    int GetTableHeight(int cellsHeight, SIZE border, SIZE padding, SIZE spacing) const;
    int GetCellsHeight(int tableHeight, SIZE border, SIZE padding, SIZE spacing) const;

    // --- Selection and resizing ---
    int IsSelected() const { return m_bSelAll || m_nSelRow > 0 || m_nSelColumn > 0; }
    // Selected whole, not by a row or a column.
    int IsWholeSelected() const { return m_bSelAll; }
    void SelectAll();
    void SelectRow();
    void SelectColumn();
    void Select(RECT* area);
    int GetRowLength(int row, RECT* out);
    int GetColumnHeight(int row, int column, RECT* out);
    int GetRowSize(SIZE* out);
    int GetColumnSize(SIZE* out);
    int FindObject(DWord* cell);
    SIZE GetCellSize(int row, int column);
    void SetCellSize(SIZE size, int whole, DWord* cell, UNDO_MODE mode, void** out);
    int ResizeTableCells(RECT* rect, SIZE* change, int keepColumns, int whole);
    // The table's own iterator, made on first need; it holds the current cell.
    DTableIterator& GetCurrentCell();

protected:
    int m_nCaptionAlign = kNoCaption;
    int m_nRows = 0;
    int m_nColumns = 0;
    int m_nHeaderRows = 0;
    int m_nFooterRows = 0;
    DWord* m_pCaption = nullptr;
    DWord** m_pCells = nullptr; // rows x columns, row-major; null where a span covers
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nWidthUnit = kUnitAuto;
    int m_nHeightUnit = kUnitAuto;
    int* m_pColumnWidths = nullptr; // set widths, one per column, 0 automatic
    int* m_pRowHeights = nullptr; // set heights, rows + 1, index 0 the caption
    int* m_pCalcWidths = nullptr; // solved widths; freed to force a new solve
    int* m_pCalcHeights = nullptr; // solved heights, as m_pRowHeights
    int m_nSelRow = -1;
    int m_nSelColumn = -1;
    int m_bSelAll = 0;

    // Zeroed lists; the Free forms release and answer null.
    static DWord** AllocMatrix(int rows, int columns);
    static DWord** FreeMatrix(DWord** matrix);
    static int* AllocVector(int count);
    static int* FreeVector(int* list);

private:
    void CopyContent(const DTable& other);
    void ReleaseContent();

    // The flag a caption is stored with: writers may store any non-zero one, kept as read.
    int m_nCaptionMark = 1;

    // The walk reads the cell matrix, the builder fills a new table's fields.
    friend class DTableIterator;
    friend class DTableBuilder;
    // The editing commands share their internals, and the table's undo steps put back what a
    // structural change dropped, through this class of the engine's.
    friend class DTableEdit;
    // The caption (row 0, column 1), then every present cell row by row, 1-based.
    void ForEachTableCell(const std::function<void(DWord* cell, int row, int column)>& each);
    // Lays the caption and every cell out again without events, keeping the caret.
    void ReflowCells(int redraw);
    // Storage: the blocks inside "TLST" after the word object's own group.
    int OpenTableBlocks(DRIFF& riff);
    bool OpenCaption(DRIFF& riff);
    bool OpenCells(DRIFF& riff);
    int* OpenList(DRIFF& riff, const char* name, int count);
    // Cuts stored spans back to the table and to positions no other cell holds; false when any
    // was cut.
    bool ClipStoredSpans();
    // The column solver's steps, in the order RecalcWidths takes them.
    struct ColumnNeeds;
    void MeasureColumns(ColumnNeeds& needs, const SIZE& available);
    void MeasureSpanningCells(ColumnNeeds& needs, int over);
    void FitColumnsToParent(ColumnNeeds& needs, SIZE* available, int captionMin, SIZE border, SIZE padding,
        SIZE spacing, bool cells);
    void FitColumnsToSetWidth(ColumnNeeds& needs, SIZE* available, int captionMin, bool cells);
    void ResizeCellsToColumns(int over);
};

// Builds a table row by row for the importers: columns by their right edges, cells with their
// spans, rows with their bottom edges; Finalize hands over the table. An edge added between two
// others splits a column: the cells over it span both halves.
class JVWORD32_API DTableBuilder {
public:
    explicit DTableBuilder(DWord* owner);
    ~DTableBuilder();
    DTableBuilder(const DTableBuilder&) = delete;
    DTableBuilder& operator=(const DTableBuilder&) = delete;

    void StartHeader() { m_nSection = 0; }
    void StartBody() { m_nSection = 1; }
    void StartFooter() { m_nSection = 2; }
    DWord* AddCaption(BOX_ALIGN align);
    void AddColumn(int rightEdge);
    void AddRow();
    DWord* AddCell(int width, int height, int extraColumns, int extraRows);
    // A cell of the current row over the columns from `leftEdge` (0: the table's left side) to
    // `rightEdge`, edges of the columns; placed as AddCell places it, never left of a cell the
    // row already has.
    DWord* AddCellAt(int leftEdge, int rightEdge, int height);
    // The cell above the current row's position right of `leftEdge`, when it starts at that
    // column and reaches down to the row above, reaches over this row too, across its own
    // columns; null (nothing changed) when there is none or a position it would take is taken.
    DWord* JoinCellAbove(int leftEdge);
    DTable* Finalize();

protected:
    int ReallocReserved(int rows, int columns);

private:
    // What m_pOccupied holds per position besides a placed cell.
    static constexpr std::intptr_t kFree = 0;
    static constexpr std::intptr_t kCovered = 1;

    // Null outside the reserve.
    std::intptr_t* Slot(int row, int column) const;
    int ResizeReserve(int rows, int columns);
    int GrowToHold(int rows, int columns);
    int InsertColumn(int index, int rightEdge);
    void SplitColumn(int index);
    int AppendColumn(int width);
    // The first column whose right edge lies right of `edge`.
    int ColumnRightOf(int edge) const;
    int IsFreeArea(int row, int column, int lastRow, int lastColumn) const;
    void DeleteUnplacedTable();

    DTable* m_pNewTable = nullptr;
    DWord* m_pWord;
    std::intptr_t* m_pOccupied = nullptr; // kFree, kCovered or the DWord* placed there
    int* m_pColumnEdges = nullptr;
    int* m_pRowEdges = nullptr;
    int m_nCursor = 0;
    int m_nSection = 1;
    int m_nReservedColumns = 0;
    int m_nReservedRows = 0;
};
