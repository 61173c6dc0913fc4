// A level's children checked against how its writers store them, for the readers that find each
// member by its id: a member stored twice is what a damaged id that became its neighbour's leaves,
// and a member missing beside a block of an unknown id is what a damaged id leaves in its place; a
// member of another size than its writers store is what a size one off leaves. Link
// chunkio32_lists.
#pragma once

#include <chunkio32/DRIFF.h>

#include <functional>
#include <string>
#include <vector>

namespace chunkio {

// A plain member every writer stores at one size.
struct StoredSize {
    const char* name;
    DWORD bytes;
};

struct StoredLevel {
    std::string where; // the level as notes name it
    std::function<bool(DWORD id)> known; // every id its reader knows (a list's: its type)
    std::vector<const char*> once = {}; // members stored at most once
    std::vector<const char*> always = {}; // members every writer stores
    std::vector<StoredSize> sizes = {}; // members of one stored size
};

struct LevelFindings {
    // Each block of an id the level does not know, passed over; then, when there was one, each
    // member stored always that is missing, whose member kept its value; and each member of
    // `sizes` of another size, which its reader read as far as it goes.
    std::vector<std::string> notes;
    bool storedTwice = false; // a member of `once` stands twice: damage
};

// Walks the children of the container the DRIFF stands on (it enters and exits it). Children whose
// ids are not block ids are left to chunkio::ChildrenWhole, which tells them as damage.
LevelFindings CheckLevel(DRIFF& riff, const StoredLevel& level);

// How a reader names a member stored always that is missing beside a block passed over:
// "WHERE: the block "shfx", which is always stored, is missing: its value was kept as it was".
std::string MissingNote(const std::string& where, DWORD id);

// How a reader names a member of another size than its writers store:
// "WHERE: the block "shfx" is 3 bytes long, not the 4 it is stored in: it was read as far as it goes".
std::string SizeNote(const std::string& where, DWORD id, DWORD size, DWORD stored);

} // namespace chunkio
