// Outline records moved between their block form and their parts.
#include "OutlineRecord.h"

#include <pravane/gdi/Rects.h>
#include <pravane/kernel/Guards.h>
#include <win32/Memory.h>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace textline {

HGLOBAL StoreOutline(const OutlineData& outline)
{
    const size_t counts = outline.contourCounts.size();
    const size_t offset
        = std::max<size_t>(static_cast<size_t>(std::max(outline.firstPointOffset, 0)), 24 + 4 * counts);
    const size_t bytes = offset + 8 * outline.points.size();
    kernel::GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes));
    if (!block)
        return nullptr;
    {
        kernel::GlobalLockGuard lock(block.Get());
        auto* ints = static_cast<int32_t*>(lock.Get());
        if (!ints)
            return nullptr;
        ints[0] = static_cast<int32_t>(offset);
        ints[kBlackTop] = outline.blackTop;
        ints[kBlackHeight] = outline.blackHeight;
        ints[kAdvance] = outline.advance;
        ints[4] = static_cast<int32_t>(counts);
        ints[5] = static_cast<int32_t>(outline.points.size());
        std::copy(outline.contourCounts.begin(), outline.contourCounts.end(), ints + kRecordHeaderInts);
        int32_t* at = ints + offset / 4;
        for (const POINT& pt : outline.points) {
            *at++ = pt.x;
            *at++ = pt.y;
        }
    }
    return block.Detach();
}

std::optional<OutlineData> LoadOutline(HGLOBAL record)
{
    if (!record)
        return std::nullopt;
    const size_t bytes = GlobalSize(record);
    if (bytes < 24)
        return std::nullopt;
    kernel::GlobalLockGuard lock(record);
    const auto* ints = static_cast<const int32_t*>(lock.Get());
    if (!ints)
        return std::nullopt;
    const int32_t offset = ints[0];
    const int32_t contours = ints[4];
    const int32_t points = ints[5];
    if (contours < 0 || points < 0 || offset % 4 != 0 || static_cast<size_t>(contours) > (bytes - 24) / 4
        || offset < 24 + 4 * contours || static_cast<size_t>(offset) > bytes
        || static_cast<size_t>(points) > (bytes - static_cast<size_t>(offset)) / 8)
        return std::nullopt;
    OutlineData outline;
    outline.blackTop = ints[kBlackTop];
    outline.blackHeight = ints[kBlackHeight];
    outline.advance = ints[kAdvance];
    outline.firstPointOffset = offset;
    outline.contourCounts.assign(ints + kRecordHeaderInts, ints + kRecordHeaderInts + contours);
    long long total = 0;
    for (int32_t count : outline.contourCounts) {
        if (count < 0)
            return std::nullopt;
        total += count;
    }
    if (total != points)
        return std::nullopt;
    outline.points.resize(static_cast<size_t>(points));
    const int32_t* at = ints + offset / 4;
    for (POINT& pt : outline.points) {
        pt.x = *at++;
        pt.y = *at++;
    }
    return outline;
}

OutlineData RectangleOutline(const RECT& rc)
{
    OutlineData outline;
    outline.blackTop = (rc.top - rc.bottom + 10000) / 2;
    outline.blackHeight = gdi::Height(rc);
    outline.advance = gdi::Width(rc);
    outline.contourCounts = { 5 };
    outline.points = { { rc.left, rc.top }, { rc.right, rc.top }, { rc.right, rc.bottom },
        { rc.left, rc.bottom }, { rc.left, rc.top } };
    outline.firstPointOffset = outline.PlainOffset();
    return outline;
}

} // namespace textline
