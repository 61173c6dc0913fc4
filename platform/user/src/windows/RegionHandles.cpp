// Moving regions between rectangle sets and GDI region handles.
#include "windows/RegionHandles.h"

#include <win32/Gdi.h>

#include <cstring>
#include <vector>

namespace user {

// The first call asks only for the size. An empty region still has a header and gives an empty
// Region, while nullopt means the data could not be read.
std::optional<Region> RegionFromHandle(HRGN hrgn)
{
    const DWORD size = GetRegionData(hrgn, 0, nullptr);
    if (size < sizeof(RGNDATAHEADER))
        return std::nullopt;
    std::vector<std::byte> bytes(size);
    auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
    if (GetRegionData(hrgn, size, data) == 0)
        return std::nullopt;
    const size_t available = (size - sizeof(RGNDATAHEADER)) / sizeof(RECT);
    // The count is held to what the buffer has room for: 64 bytes less a 32-byte header leave two
    // 16-byte rectangles.
    const size_t count = std::min<size_t>(data->rdh.nCount, available);
    Region region;
    for (size_t i = 0; i < count; ++i) {
        RECT rc;
        std::memcpy(&rc, bytes.data() + sizeof(RGNDATAHEADER) + i * sizeof(RECT), sizeof rc);
        region.Add(rc);
    }
    return region;
}

int CopyRegionToHandle(const Region& region, HRGN hrgn)
{
    // Empties the target, so its old contents do not mix in, and fails early on a bad handle.
    if (!SetRectRgn(hrgn, 0, 0, 0, 0))
        return ERROR;
    HRGN piece = CreateRectRgn(0, 0, 0, 0);
    if (!piece)
        return ERROR;
    // Remains the answer when there are no rectangles to combine.
    int complexity = NULLREGION;
    for (const RECT& rc : region.Rects()) {
        SetRectRgn(piece, rc.left, rc.top, rc.right, rc.bottom);
        complexity = CombineRgn(hrgn, hrgn, piece, RGN_OR);
    }
    DeleteObject(piece);
    return complexity;
}

// The caller owns the returned handle and must delete it; on failure it is deleted here and null
// is returned.
HRGN HandleFromRegion(const Region& region)
{
    HRGN hrgn = CreateRectRgn(0, 0, 0, 0);
    if (hrgn && CopyRegionToHandle(region, hrgn) == ERROR) {
        DeleteObject(hrgn);
        return nullptr;
    }
    return hrgn;
}

} // namespace user
