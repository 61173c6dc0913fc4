// A level's children against how its writers store them.
#include <chunkio32/BlockList.h>
#include <chunkio32/LevelChecks.h>

#include <algorithm>
#include <string>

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
    std::vector<std::string> sizeNotes;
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
        for (const StoredSize& sized : level.sizes)
            if (children.Kind() == BIO_DATA && id == riff.GetBlockID(sized.name)
                && children.Size() != sized.bytes)
                sizeNotes.push_back(SizeNote(level.where, id, children.Size(), sized.bytes));
        previous = id;
    }
    if (!found.notes.empty())
        for (const DWORD id : missing)
            found.notes.push_back(MissingNote(level.where, id));
    found.notes.insert(found.notes.end(), sizeNotes.begin(), sizeNotes.end());
    return found;
}

std::string MissingNote(const std::string& where, DWORD id)
{
    return where + ": the block " + BlockName(id)
        + ", which is always stored, is missing: its value was kept as it was";
}

std::string SizeNote(const std::string& where, DWORD id, DWORD size, DWORD stored)
{
    return where + ": the block " + BlockName(id) + " is " + std::to_string(size)
        + (size == 1 ? " byte" : " bytes") + " long, not the " + std::to_string(stored)
        + " it is stored in: it was read as far as it goes";
}

} // namespace chunkio
