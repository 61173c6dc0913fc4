// A list of lists in a block document (a form's field list "FLDS" of one LIST "FLD " per field,
// the query list "QRYS" of one LIST "QURY" per query) walked so that its end is told from a
// block the walk cannot step over.
#pragma once

#include <chunkio32/DRIFF.h>

#include <functional>
#include <string>

namespace tools {

// Finds the LIST `name` among the children of the current block and calls `readMember` inside
// each list it holds, in turn; `readMember` answers false for a member it could not read whole.
// A member is also damaged when its own blocks do not fill it.
// Empty when every member was read whole (an empty list holds none); else "NOUN N is damaged"
// for the first damaged member, or for the first that cannot be reached when the one before it,
// or the member itself, runs past its parent; "the NOUN list is damaged" when the list cannot be
// reached or does not lie within its parent; "the NOUN list is missing" when the blocks beside
// it hold none. The members before the damage are read, and the walk goes on past a member that
// is damaged inside.
std::string ReadMemberLists(
    DRIFF& riff, const char* name, const std::string& noun, const std::function<bool(DRIFF&)>& readMember);

} // namespace tools
