// Polygon sets as the metafile players draw them: the members of fewer than two points left out.
#include "PolygonMembers.h"

#include <algorithm>

namespace gdi {

bool KeepDrawableMembers(std::vector<POINT>& points, std::vector<INT>& counts)
{
    size_t from = 0; // where the next member's points start
    size_t to = 0; // where the kept points end
    size_t kept = 0;
    for (const INT count : counts) {
        const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
        if (count >= 2) {
            if (to != from)
                std::copy(points.begin() + from, points.begin() + from + n, points.begin() + to);
            to += n;
            counts[kept++] = count;
        }
        from += n;
    }
    points.resize(to);
    counts.resize(kept);
    return kept > 0;
}

} // namespace gdi
