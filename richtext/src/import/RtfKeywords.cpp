#include "RtfKeywords.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace richtext {

namespace {

struct Entry {
    std::string_view name;
    int kind;
};

constexpr Entry kTable[] = {
#include "RtfKeywords.inc"
};
constexpr int kCount = static_cast<int>(std::size(kTable));
static_assert(kCount == RTF_UNKNOWN);

// Ids ordered by name, for a binary search; built once.
const std::array<short, kCount>& ByName()
{
    static const std::array<short, kCount> order = [] {
        std::array<short, kCount> ids {};
        for (int i = 0; i < kCount; ++i)
            ids[i] = static_cast<short>(i);
        std::sort(ids.begin(), ids.end(), [](short a, short b) { return kTable[a].name < kTable[b].name; });
        return ids;
    }();
    return order;
}

} // namespace

RtfKeyword FindRtfKeyword(std::string_view name)
{
    const auto& order = ByName();
    const auto it = std::lower_bound(
        order.begin(), order.end(), name, [](short id, std::string_view n) { return kTable[id].name < n; });
    if (it == order.end() || kTable[*it].name != name)
        return { RTF_UNKNOWN, RtfKind::Flag };
    return { *it, static_cast<RtfKind>(kTable[*it].kind) };
}

} // namespace richtext
