// The blocks of a tool's block document (a form's field list "FLDS" of one LIST "FLD " per field,
// the query list "QRYS" of one LIST "QURY" per query, the settings beside them) walked so that a
// list's end is told from a block the walk cannot step over, and a block the tool does not know
// from a list whose header is damaged.
#pragma once

#include <chunkio32/DRIFF.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace tools {

// What a reader met: the first damage, and the blocks it passed over without reading them.
struct BlockReading {
    std::string damage; // empty when the document was read whole
    std::vector<std::string> notes;

    // Keeps `what` when it is the first damage.
    void Damage(std::string what);
};

// Finds the LIST `name` among the children of the current block and calls `readMember` inside
// each list it holds, in turn; `readMember` answers false for a member it could not read whole.
// A member is also damaged when its own blocks do not fill it, and a plain block holding
// `memberType` as its first bytes is a member whose list header is damaged; other plain blocks are
// noted. Damage is "NOUN N is damaged" for the first damaged member, or for the first that cannot
// be reached; "the NOUN list is damaged" when the list cannot be reached or does not lie within its
// parent; "the NOUN list is missing" when the blocks beside it hold none. The members before the
// damage are read, and the walk goes on past a member that is damaged inside.
void ReadMemberLists(DRIFF& riff, const char* name, const char* memberType, const std::string& noun,
    BlockReading& reading, const std::function<bool(DRIFF&)>& readMember);

// Notes each block among the members of the LIST `name` in the current block that is not a LIST
// of `memberType` ("a block slEl among the elements of query 2 was passed over"), for lists
// whose reader passes over what it does not know; damage there is the reader's to tell.
void NoteOtherMembers(
    DRIFF& riff, const char* name, const char* memberType, const std::string& where, BlockReading& reading);

// A block a document's reader knows among the children of its root, and what a message calls it.
struct KnownBlock {
    const char* id;
    bool list;
    const char* noun; // "the field list"
};

// Walks the children of the current block after they were read: blocks that cannot be stepped over
// to its end are damage ("the NOUN is damaged", `noun` naming the current block), so is a plain
// block holding a known list's type ("the field list is damaged"), and a block not in `known`
// where a known list is missing; another block not in `known` is noted.
void CheckRootBlocks(
    DRIFF& riff, const char* noun, std::initializer_list<KnownBlock> known, BlockReading& reading);

// A block's id as its four characters, others than printable ASCII as '?'.
std::string BlockIdText(DWORD id);

} // namespace tools
