// How the keyboard moves through a menu.
#include "menus/MenuNavigation.h"

#include "menus/MenuMetrics.h"

#include <platform/ControlKit.h>

#include <cctype>

namespace user {

int NextSelectable(const Menu& menu, int from, int step)
{
    const int count = static_cast<int>(menu.items.size());
    int i = (from < 0 || from >= count) ? (step > 0 ? -1 : count) : from;
    for (int tried = 0; tried < count; ++tried) {
        i += step;
        if (i >= count)
            i = 0;
        else if (i < 0)
            i = count - 1;
        if (!menu.items[static_cast<size_t>(i)].IsSeparator())
            return i;
    }
    return -1;
}

MnemonicMatch FindMnemonic(const Menu& menu, char ch, int from)
{
    MnemonicMatch match;
    const auto wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const int count = static_cast<int>(menu.items.size());
    for (int i = 0; i < count; ++i) {
        const MenuItem& item = menu.items[static_cast<size_t>(i)];
        if (item.IsSeparator() || wanted == 0 || MnemonicOf(SplitItemText(item.text).label) != wanted)
            continue;
        ++match.count;
        // The first match after `from`, else the first of all.
        if (match.next < 0 || (match.next <= from && i > from))
            match.next = i;
    }
    return match;
}

} // namespace user
