// How large a table may grow: the rows and columns a host offers, from the room the flow around
// the table gives and the memory there is.
#include <jvword32/DTable.h>

#include <win32/Memory.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kOfferedRows = 100;
constexpr int kOfferedColumns = 50;
// Bytes of free paging file each offered row stands for.
constexpr SIZE_T kBytesPerRow = 2048;

} // namespace

int DTable::GetMaxDimensions(int* maxRows, int* maxColumns, SIZE* cellUnit)
{
    if (maxRows)
        *maxRows = kOfferedRows;
    if (maxColumns)
        *maxColumns = kOfferedColumns;
    if (!GetWord())
        return 0;
    SIZE unit;
    GetDefaultUnits(&unit);
    if (cellUnit)
        *cellUnit = unit;
    if (!maxColumns)
        return 1;
    RECT parent;
    GetParentRect(&parent);
    const int width = std::abs(parent.right - parent.left);
    // A zero unit leaves the offer as it is.
    const int fit = unit.cx > 0 ? width / unit.cx : 0;
    if (fit > 0 && fit < kOfferedColumns)
        *maxColumns = fit;
    if (maxRows) {
        MEMORYSTATUS status {};
        GlobalMemoryStatus(&status);
        *maxRows = static_cast<int>(std::min<SIZE_T>(status.dwAvailPageFile / kBytesPerRow, kOfferedRows));
    }
    return 1;
}
