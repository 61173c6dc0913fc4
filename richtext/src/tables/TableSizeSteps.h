// The undo steps of table sizes: a column width or row height set by an edge drag, and the
// whole table resized by its frame. Each keeps the cell that was current and puts it back
// before replaying its change with undo mode 0.
#pragma once

#include <jvword32/DTable.h>
#include <jvword32/DUndo.h>

class DUndoTableSizeStep : public DUndoStep {
protected:
    explicit DUndoTableSizeStep(DTable* table)
        : m_table(table)
        , m_row(table->GetCurrentCell().GetRow())
        , m_column(table->GetCurrentCell().GetColumn())
    {
    }
    void RestoreCurrentCell() { m_table->GetCurrentCell().SetPosition(m_row, m_column); }
    // Resizes the whole table by `change` from its present size, as its frame would.
    void ResizeWhole(SIZE change, int redraw)
    {
        const SIZE size = m_table->GetLogSize();
        RECT rect { 0, 0, size.cx, size.cy };
        m_table->ResizeTableCells(&rect, &change, 1, 1);
        m_table->SetLogSize(rect.right - rect.left, rect.bottom - rect.top, redraw, 1);
    }

    DTable* m_table;

private:
    int m_row;
    int m_column;
};

// A column width or row height set through SetCellSize; with `whole` the table grew with it.
class DUndoCellSize final : public DUndoTableSizeStep {
public:
    DUndoCellSize(DTable* table, SIZE before, SIZE after, SIZE change, int whole)
        : DUndoTableSizeStep(table)
        , m_whole(whole)
        , m_before(before)
        , m_after(after)
        , m_back { -change.cx, -change.cy }
    {
    }
    int DoUndo() override { return Replay(m_back, m_before); }
    int DoRedo() override { return Replay(SIZE { -m_back.cx, -m_back.cy }, m_after); }

private:
    int Replay(SIZE change, SIZE size)
    {
        RestoreCurrentCell();
        if (m_whole)
            ResizeWhole(change, 0);
        m_table->SetCellSize(size, 0, nullptr, UNDO_NONE, nullptr);
        return 1;
    }

    int m_whole;
    SIZE m_before;
    SIZE m_after;
    SIZE m_back; // the change that takes the table back
};

// The table resized by a drag of its frame: `rect` its size after the drag, `back` the change
// that returns it to the size before. The kept rectangle follows each replay.
class DUndoResizeTable final : public DUndoTableSizeStep {
public:
    DUndoResizeTable(DTable* table, RECT rect, SIZE back)
        : DUndoTableSizeStep(table)
        , m_rect(rect)
        , m_back(back)
    {
    }
    int DoUndo() override { return Replay(m_back); }
    int DoRedo() override { return Replay(SIZE { -m_back.cx, -m_back.cy }); }

private:
    int Replay(SIZE change)
    {
        RestoreCurrentCell();
        m_table->ResizeTableCells(&m_rect, &change, 1, 1);
        m_table->SetLogSize(m_rect.right - m_rect.left, m_rect.bottom - m_rect.top, 1, 1);
        return 1;
    }

    RECT m_rect;
    SIZE m_back;
};
