// What a read of a chart's blocks tells of damage: the first it met, said once in the chart's own
// words through the corruption report, and the lists a damaged "LIST" id hides from a find; and
// the blocks it passed over, which are notes.
#pragma once

#include <chunkio32/BlockList.h>
#include <chunkio32/DRIFF.h>
#include <chunkio32/LevelChecks.h>
#include <pravane/kernel/Corruption.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace jvchart {

// Lives for one read. The walk's and the block layer's own reports met meanwhile are held back;
// when the read ends, the first damage noted (or else the first report held back) is reported.
// Messages are literals naming the block and what was lost. A read without damage tells the blocks
// it passed over to the read it is part of (the pies' within the chart's), or when it is the
// outermost to jvchart::PassedOverBlocks; one with damage drops them, since the damage is what
// it says.
class StoredDamage {
public:
    StoredDamage();
    ~StoredDamage();
    StoredDamage(const StoredDamage&) = delete;
    StoredDamage& operator=(const StoredDamage&) = delete;

    void Note(const char* what);
    void PassOver(std::string note);

private:
    std::optional<kernel::FirstCorruption> m_heard;
    const char* m_what = nullptr;
    StoredDamage* m_outer;
    std::vector<std::string> m_passedOver;
};

// Checks the children of the block the DRIFF stands on against how `level` is stored: names as
// passed over each of an id it does not know (and then each member stored always that is missing)
// and notes the damage `twice` when a member stands twice.
void CheckLevel(DRIFF& riff, const chunkio::StoredLevel& level, const char* twice, StoredDamage& damage);

// chunkio::FindChild for a plain block: a list or RIFF found by the name is damage. Like FindBlock
// it enters the current block: exit after.
chunkio::Found FindData(DRIFF& riff, const char* name, DWORD* size);

// Whether a plain block among the children of the block the DRIFF stands on, of an id `known`
// does not take, starts as a LIST of type `type` does: a list whose "LIST" id was damaged, which
// no find by its type sees.
bool HidesList(DRIFF& riff, const char* type, const std::function<bool(DWORD id)>& known);

} // namespace jvchart
