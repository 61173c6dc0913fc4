// The enhanced metafile itemtool exports a vector item's picture as.
#pragma once

#include <zqlib/LibItems.h>

#include <vector>

namespace itemtool {

// The longer side of an exported vector picture's frame, in 0.01 mm: an item holds no size.
constexpr LONG kExportedLongerSide = 10000;

// The item's Windows metafile as an enhanced metafile whose frame has the aspect the item draws
// it at (its own, else its window's, else square), the longer side kExportedLongerSide, the
// window laid over the whole frame. Empty when the item holds no metafile.
std::vector<BYTE> ExportedEnhanced(DLibMetafile& item);

} // namespace itemtool
