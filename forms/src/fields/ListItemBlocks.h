// The item groups of the list fields: "IVAL", "ILAB" and "ISTA", each a count "0000" and one
// block per item named "0001" onwards.
#pragma once

#include <jvcgi32/ListFields.h>

#include "FieldBlocks.h"

namespace jvcgi32 {

// Writes the three groups; fails, writing none, when the list has more items than names.
void SaveListItems(BlockWriter& out, const DR_ListItems& items);
// Reads the three groups into `items`. Items are read one after another, each from the sibling
// after the one before, as far as the blocks go: a stored count never sizes anything.
void LoadListItems(BlockReader& in, DR_ListItems& items);

// The single-item accessors both list fields share.
CString ItemText(const std::vector<CString>& texts, int index);
R_ItmStat ItemState(const std::vector<UINT>& states, int index);
template <class T>
void PutItem(std::vector<T>& array, int index, T value)
{
    if (index < 0)
        return;
    if (static_cast<size_t>(index) >= array.size())
        array.resize(static_cast<size_t>(index) + 1);
    array[static_cast<size_t>(index)] = std::move(value);
}

} // namespace jvcgi32
