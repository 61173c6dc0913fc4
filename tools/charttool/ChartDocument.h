// Block documents that hold one chart, in a RIFF form "CHRT".
#pragma once

#include <string>
#include <vector>

class DChart;

namespace charttool {

// Writes a new document at `path` holding the chart. Returns an empty text, or why it failed.
std::string WriteChartDocument(const std::string& path, DChart& chart, bool settingsOnly);

// Reads the chart stored at the level of the document's first RIFF form. Returns an empty text,
// or why no chart could be read. Damage the read met (blocks that cannot be read or stepped over,
// lists that do not hold together) is named in `damage` when it is given, the chart holding what
// could be read; without it damage is a reason not to read. Blocks the read passed over (ids it
// does not know, beside whole blocks) are named in `passedOver` when it is given.
std::string ReadChartDocument(const std::string& path, DChart& chart, std::string* damage = nullptr,
    std::vector<std::string>* passedOver = nullptr);

} // namespace charttool
