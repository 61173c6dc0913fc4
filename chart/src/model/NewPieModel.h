// The pie parts of a new chart model: the pie settings record and the model's pie and sector
// records, built from the sample table.
#pragma once

#include <jvchart/PieRecords.h>

#include <span>
#include <vector>

namespace jvchart {

tagDATALIST NewPieSettings(int rows, int cols, const char* face);
// `count` pies with the settings of a new pie.
std::vector<PIESTRUCT> NewPies(int count);
// pies x sectorsPerModel records; the first pies x rows of them take the values in row order,
// colours dealt in the pie order and copies of the default label and value texts.
std::vector<SECTORSTRUCT> NewSectors(
    const tagDATALIST& settings, int pies, int sectorsPerModel, int rows, std::span<const double> values);

} // namespace jvchart
