// A vector item's picture as an enhanced metafile framed as the item draws it.
#include "VectorExport.h"

#include <metagfx32/Metafiles.h>
#include <pravane/gdi/Rects.h>

#include <win32/GdiEnhMetafiles.h>
#include <win32/GdiMetafiles.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace itemtool {
namespace {

// Width over height of the picture as the item draws it: its aspect, else its window's (a
// metafile without the map mode record keeps its window too), else square.
double DrawnAspect(DLibMetafile& item)
{
    if (item.GetAspect() > 0)
        return item.GetAspect();
    RECT window {};
    if (GetMetafileInfo(item.GetMetaFileA().m_hMF, &window, nullptr, nullptr, nullptr, nullptr)) {
        // A window's extents may be negative (flipped); records give them in 16 bits.
        const double width = std::abs(gdi::Width(window));
        const double height = std::abs(gdi::Height(window));
        if (width > 0 && height > 0)
            return width / height;
    }
    return 1;
}

} // namespace

std::vector<BYTE> ExportedEnhanced(DLibMetafile& item)
{
    const HMETAFILE wmf = item.GetMetaFileA().m_hMF;
    const UINT size = wmf ? GetMetaFileBitsEx(wmf, 0, nullptr) : 0;
    std::vector<BYTE> bits(size);
    if (size == 0 || GetMetaFileBitsEx(wmf, size, bits.data()) != size)
        return {};
    const double aspect = DrawnAspect(item);
    const auto side = [](double length) { return std::max<LONG>(1, std::lround(length)); };
    const METAFILEPICT frame { MM_ANISOTROPIC,
        aspect >= 1 ? kExportedLongerSide : side(kExportedLongerSide * aspect),
        aspect >= 1 ? side(kExportedLongerSide / aspect) : kExportedLongerSide, nullptr };
    const HENHMETAFILE emf = SetWinMetaFileBits(size, bits.data(), nullptr, &frame);
    if (!emf)
        return {};
    std::vector<BYTE> bytes(GetEnhMetaFileBits(emf, 0, nullptr));
    if (bytes.empty()
        || GetEnhMetaFileBits(emf, static_cast<UINT>(bytes.size()), bytes.data()) != bytes.size())
        bytes.clear();
    DeleteEnhMetaFile(emf);
    return bytes;
}

} // namespace itemtool
