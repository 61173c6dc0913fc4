// What the table's layout files share: a cell's special attributes by name, and proportions that
// never divide by zero.
#pragma once

#include <jvword32/DWord.h>

#include <win32/Strings.h>

namespace richtext {

// A cell's vertical alignment flags.
constexpr int kCellMiddle = 0x40;
constexpr int kCellBottom = 0x8; // the caption: below the table

struct CellAttr {
    int align = 0;
    int header = 0;
    int columnSpan = 0; // extra columns beyond the cell's own
    int rowSpan = 0;
};

inline CellAttr GetCellAttr(const DWord* cell)
{
    CellAttr attr;
    if (cell)
        cell->GetSpecialAttr(&attr.align, &attr.header, &attr.columnSpan, &attr.rowSpan);
    return attr;
}

// value * numerator / denominator, rounded; 0 when the denominator is 0, where MulDiv would give
// -1 and a width or height of -1 would be stored.
inline int Scale(int value, int numerator, int denominator)
{
    return denominator ? MulDiv(value, numerator, denominator) : 0;
}

// A width or height value: `percent` of the parent's extent for the percent unit, else as given.
inline int LengthOf(int value, int unit, int parentExtent)
{
    return unit == 1 ? MulDiv(value, parentExtent < 0 ? -parentExtent : parentExtent, 100) : value;
}

// The caption's width in a table `tableWidth` wide: inside the padding and spacing on each side,
// and a pixel more under a border.
inline int CaptionWidth(int tableWidth, int border, int padding, int spacing)
{
    return tableWidth - 2 * (padding + spacing + (border ? 1 : 0));
}

} // namespace richtext
