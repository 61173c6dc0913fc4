// Null pens standing in for left-out regions in the object table.
#include "RegionStandIns.h"

#include <win32/Gdi.h>

#include <algorithm>

namespace metagfx {

bool RegionStandIns::Replace(HGDIOBJ* table, size_t slots, RecordCopy& record)
{
    if (!table)
        return false;
    const HGDIOBJ* free = std::find(table, table + slots, nullptr);
    if (free == table + slots)
        return false;
    m_slots.resize(slots, false);
    m_slots[static_cast<size_t>(free - table)] = true;
    // style, width x, width y, colour
    record.Make(META_CREATEPENINDIRECT, { PS_NULL, 0, 0, 0, 0 });
    return true;
}

} // namespace metagfx
