// The grid behind one control window: its model, the user's mouse and keys, scrolling, and
// the events it raises to its container.
#pragma once

#include "GridModel.h"

#include <windows.h>

namespace outside {

// What the control tells its container, synchronously; a handler may call back into the
// control or destroy its window.
class GridEvents {
public:
    virtual void RowColChange() = 0;
    virtual void MouseDown(short button, short shift, LONG x, LONG y) = 0;
    virtual void DblClick() = 0;
    virtual void KeyDown(short keyCode, short shift) = 0;

protected:
    ~GridEvents() = default;
};

enum class GridScrollBars : LONG { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

class GridControl final {
public:
    explicit GridControl(HWND hwnd);
    GridControl(const GridControl&) = delete;
    GridControl& operator=(const GridControl&) = delete;

    HWND Window() const { return m_hwnd; }
    void SetEventSink(GridEvents* sink) { m_sink = sink; }
    const GridModel& Model() const { return m_model; }

    // Changes through properties. Each repaints; those that move the current cell raise
    // RowColChange. False when the value is out of range.
    bool SetRows(int rows);
    bool SetCols(int cols);
    void SetText(std::string text);
    bool SetRow(int row);
    bool SetCol(int col);
    bool SetRowHeight(int row, LONG twips);
    bool SetColWidth(int col, LONG twips);
    GridScrollBars ScrollBars() const { return m_scrollBars; }
    bool SetScrollBars(LONG bars);
    short HighLow() const { return m_highLow; }
    void SetHighLow(short value) { m_highLow = value; }
    bool Flag() const { return m_flag; }
    void SetFlag(bool value) { m_flag = value; }

    // Messages.
    void OnPaint();
    void OnSize();
    void OnScroll(int bar, int code);
    void OnMouseWheel(int delta);
    void OnButtonDown(UINT keys, POINT pt, short button);
    void OnLButtonDblClk(UINT keys, POINT pt);
    void OnMouseMove(UINT keys, POINT pt);
    void OnLButtonUp();
    void OnKeyDown(int vk);
    void OnFocusChange();
    void SetFont(HFONT font, bool redraw);
    HFONT Font() const { return m_font; }

private:
    enum class Drag { None, Cells, Rows, Cols };

    SIZE ClientSize() const;
    // Runs a change and raises RowColChange once when it moved the current cell or scrolled.
    template <class Change>
    void Moving(Change change);
    bool ScrollTo(int topRow, int leftCol);
    void UpdateScrollBars();
    void Invalidate();
    // Puts the current cell on the clicked cell; a fixed cell selects its whole row or column.
    void ClickCell(GridCell cell, bool extend);
    void ExtendTo(GridCell cell);
    static short ShiftState();

    HWND m_hwnd;
    GridEvents* m_sink = nullptr;
    GridModel m_model;
    GridScrollBars m_scrollBars = GridScrollBars::Both;
    short m_highLow = 0;
    bool m_flag = false;
    HFONT m_font = nullptr;
    Drag m_drag = Drag::None;
    GridCell m_anchor { 1, 1 };
    bool m_inScrollBars = false;
};

} // namespace outside
