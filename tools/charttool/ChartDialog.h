// The chart properties dialog as a picture: opened on a chart, photographed, cancelled.
#pragma once

#include <string>

class DChart;

namespace charttool {

// Opens the properties dialog of `chart` on `tab` (0 Type, 1 Style, 2 Colors && Data), writes
// a picture of it to `pngPath` and closes it with Cancel. Returns an empty text, or why not.
std::string WriteDialogPicture(DChart& chart, int tab, const std::string& pngPath);

} // namespace charttool
