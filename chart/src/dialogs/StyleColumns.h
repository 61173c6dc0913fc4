// What the bar and high-low style pages share: columns of four radios, each writing the radio's
// place in its column (0..3) into one setting of the chart model.
#pragma once

#include <jvchart/ChartData.h>

#include <classlib/Wnd.h>

#include <span>

namespace jvchart {

inline constexpr int kStyleRadios = 4;

struct StyleColumn {
    int firstId;
    int ChartData::*setting;
};

// Checks in each column the radio of the model's value; a value outside 0..3 leaves the column
// clear.
inline void CheckStyleColumns(CWnd& page, std::span<const StyleColumn> columns, const ChartData& model)
{
    for (const StyleColumn& column : columns) {
        const int value = model.*column.setting;
        const int last = column.firstId + kStyleRadios - 1;
        page.CheckRadioButton(
            column.firstId, last, value >= 0 && value < kStyleRadios ? column.firstId + value : 0);
    }
}

// The column a radio belongs to, null for another control.
inline const StyleColumn* StyleColumnOf(std::span<const StyleColumn> columns, UINT nID)
{
    for (const StyleColumn& column : columns)
        if (static_cast<int>(nID) >= column.firstId && static_cast<int>(nID) < column.firstId + kStyleRadios)
            return &column;
    return nullptr;
}

} // namespace jvchart
