// A level's children against how its writers store them.
#include <chunkio32/BlockList.h>
#include <chunkio32/LevelChecks.h>

#include <algorithm>

namespace chunkio {

namespace {

std::vector<DWORD> IdsOf(DRIFF& riff, const std::vector<const char*>& names)
{
    std::vector<DWORD> ids;
    ids.reserve(names.size());
    for (const char* name : names)
        ids.push_back(riff.GetBlockID(name));
    return ids;
}

bool Holds(const std::vector<DWORD>& ids, DWORD id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

LevelFindings CheckLevel(DRIFF& riff, const StoredLevel& level)
{
    LevelFindings found;
    const std::vector<DWORD> once = IdsOf(riff, level.once);
    std::vector<DWORD> missing = IdsOf(riff, level.always);
    std::vector<DWORD> seen;
    BlockList children(riff);
    DWORD previous = 0;
    for (bool first = true; children.Next(); first = false) {
        const DWORD id = children.Id();
        if (IsPrintableId(id) && !level.known(id))
            found.notes.push_back(PassedOverNote(
                level.where, id, first ? std::string("at its start") : "after " + BlockName(previous)));
        if (Holds(once, id)) {
            found.storedTwice = found.storedTwice || Holds(seen, id);
            seen.push_back(id);
        }
        std::erase(missing, id);
        previous = id;
    }
    if (!found.notes.empty())
        for (const DWORD id : missing)
            found.notes.push_back(MissingNote(level.where, id));
    return found;
}

std::string MissingNote(const std::string& where, DWORD id)
{
    return where + ": the block " + BlockName(id)
        + ", which is always stored, is missing: its value was kept as it was";
}

} // namespace chunkio
