// Region records left out of a replay or an import: regions cannot follow the points, so each
// region's slot in the object table goes to a null pen instead, keeping the numbering of the
// objects after it, and a record that would select or clip with the stand-in is left out too.
#pragma once

#include "RecordCopy.h"

#include <vector>

namespace metagfx {

class RegionStandIns {
public:
    // Turns the region record into the stand-in's and notes the slot it will take: the lowest
    // free one of the player's table. False when the table has no free slot (nothing to play).
    bool Replace(HGDIOBJ* table, size_t slots, RecordCopy& record);
    // The slot holds a stand-in.
    bool Holds(size_t index) const { return index < m_slots.size() && m_slots[index]; }
    // The object in the slot was deleted.
    void Deleted(size_t index)
    {
        if (index < m_slots.size())
            m_slots[index] = false;
    }

private:
    std::vector<bool> m_slots;
};

} // namespace metagfx
