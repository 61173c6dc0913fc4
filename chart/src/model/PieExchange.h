// The pie engine's records in the archive form: the settings record, then each pie followed by
// its sectors, in list order.
#pragma once

class CArchive;
class PieChart;

namespace jvchart {

void StorePieRecords(CArchive& ar, PieChart& engine);
// Reads as many records as a list rebuilt from the engine's current data holds and lays them
// over it; the archive's end-of-file exception passes to the caller with the engine half read,
// so callers read into an engine they can drop.
void LoadPieRecords(CArchive& ar, PieChart& engine);

} // namespace jvchart
