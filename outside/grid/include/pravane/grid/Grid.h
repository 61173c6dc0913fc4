// The cell grid control: a child window of text cells with a fixed first row and column, a
// current cell and a selection. Containers make it by class id through the class registry and
// drive it by the dispatch ids below; measures are in twips, 15 to the pixel.
#pragma once

#include <win32/WinTypes.h>

namespace outside {

// The control's class identifier, as containers name it.
inline constexpr char kGridClsid[] = "{A8C3B720-0B5A-101B-B22E-00AA0037B2FC}";
// The window class the library registers for the control's window.
inline constexpr char kGridWindowClass[] = "PravaneGrid";

inline constexpr LONG kGridTwipsPerPixel = 15;
// The largest number of rows or columns, fixed ones included.
inline constexpr int kGridMaxCount = 10001;

// Dispatch ids of the control's properties. Indexed ones take the row or column first.
enum GridDispId : int32_t {
    GridDispText = 1, // string: the current cell's text
    GridDispRows = 8, // short: rows, the fixed row included
    GridDispCols = 9, // short: columns, the fixed column included
    GridDispHighLow = 10, // short: kept for the container
    GridDispRow = 12, // short: the current row
    GridDispCol = 13, // short: the current column
    GridDispScrollBars = 14, // long: 0 none, 1 horizontal, 2 vertical, 3 both
    GridDispSelStartRow = 17, // short, read only: the selection's first row
    GridDispSelEndRow = 18, // short, read only: its last row
    GridDispSelStartCol = 19, // short, read only: its first column
    GridDispSelEndCol = 20, // short, read only: its last column
    GridDispFlag = 22, // Boolean: kept for the container
    GridDispRowHeight = 31, // long, indexed by row: twips
    GridDispColWidth = 32, // long, indexed by column: twips
    GridDispRowPos = 35, // long, indexed by row, read only: top in twips from the client area's top
    GridDispColPos = 36, // long, indexed by column, read only: left in twips from its left
};

// Dispatch ids of the control's events.
enum GridEventId : int32_t {
    // The current cell changed, or moved on the screen by scrolling. No arguments.
    GridEventRowColChange = 2,
    // Double click in the client area. No arguments.
    GridEventDblClick = -601,
    // A key went down while the grid had the focus: key code (short), shift state (short).
    GridEventKeyDown = -602,
    // A mouse button went down in the client area: button (short; 1 left, 2 right, 4 middle),
    // shift state (short; 1 Shift, 2 Ctrl, 4 Alt), x and y (long, client pixels).
    GridEventMouseDown = -605,
};

// Registers the control's class factory under its class id. Loading the library registers it;
// calling again changes nothing.
PLATFORM_API bool RegisterGridControl();

} // namespace outside
