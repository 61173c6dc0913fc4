// The one walk of a block list for the readers of stored documents: member by member, telling the
// end of a list from a block that cannot be stepped over, and whether members fill their parent.
// It lives beside the block-file library, not in it: the library's exported functions and their
// answers stay as they are. Link chunkio32_lists.
#pragma once

#include <chunkio32/DRIFF.h>

#include <initializer_list>
#include <string>

namespace chunkio {

// Answers of enter, next and find: a block reached, and the codes that say there is no further
// block (the end of a RIFF or LIST, an empty one), as against a block that cannot be read or runs
// past its parent.
bool IsBlockAnswer(DWORD answer);
bool IsEndAnswer(DWORD answer);

// One pass over the children of the container block the DRIFF stands on (the block a find or a
// step last reached). Construction enters it; destruction exits it. Damage met is reported to the
// kernel's corruption report.
class BlockList {
public:
    explicit BlockList(DRIFF& riff);
    ~BlockList();
    BlockList(const BlockList&) = delete;
    BlockList& operator=(const BlockList&) = delete;

    // To the first child, then each next; false when none is left or the next cannot be stepped to.
    bool Next();
    // BIO_LIST, BIO_RIFF or BIO_DATA of the child reached.
    DWORD Kind() const { return m_answer; }
    // A container's type, a plain block's id.
    DWORD Id() const { return m_id; }
    DWORD Size() const { return m_size; }
    // After Next answered false: it stopped at a block it could not step over, not at the end.
    bool Damaged() const { return !IsBlockAnswer(m_answer) && !IsEndAnswer(m_answer); }

private:
    DRIFF& m_riff;
    DWORD m_id = 0; // before m_answer, which the constructor's enter fills with them
    DWORD m_size = 0;
    DWORD m_answer;
    bool m_started = false;
};

// Whether the current container's children step one after another to its end (it enters and exits
// the block). A container that ends at its last child's content without the pad byte is whole.
bool ChildrenFillIt(DRIFF& riff);

// riff.FindBlock told three ways: the block, no such block before the list's end, or a block on
// the way that cannot be stepped over. Like FindBlock it enters the current block: exit after.
enum class Found { Block, Missing, Damaged };
Found FindChild(DRIFF& riff, const char* name, DWORD* size = nullptr);
// The same for a LIST of that type: a plain block found by the name stands where the list should
// and is damage. Like FindBlock it enters the current block: exit after.
Found FindList(DRIFF& riff, const char* name, DWORD* size = nullptr);

// Whether the current container holds a block of each name, as FindChild finds them: for the
// blocks a writer always stores, so that one missing (swallowed by a neighbour's size, say) is
// damage, reported as such. It leaves the DRIFF where it stood.
bool HasChildren(DRIFF& riff, std::initializer_list<const char*> names);

// Whether an id is four printable ASCII characters, as every block's id is: one that is not was
// read where no block starts, behind a size that is damaged.
bool IsPrintableId(DWORD id);

// Whether the current container's children step one after another to its end, each with an id of
// printable characters (it enters and exits the block). A stray id is reported as damage.
bool ChildrenWhole(DRIFF& riff);

// Whether the plain block the DRIFF stands on begins with the list type `type`: a list whose
// "LIST" id is damaged still holds its type as its first four bytes.
bool HoldsListType(DRIFF& riff, const char* type);

// Whether a plain block among the children of the current container holds the list type `type`:
// a list of that type is there, its header damaged (it enters and exits the block).
bool HasDamagedList(DRIFF& riff, const char* type);

// A block id as its four characters in quotes, or in hexadecimal when they are not all printable.
std::string BlockName(DWORD id);

// How a reader names a block of an id it does not know that it passed over beside whole members:
// "WHERE: the block "XTRA" PLACE, which it does not know, was passed over". Such a block is a note,
// not damage.
std::string PassedOverNote(const std::string& where, DWORD id, const std::string& place);

} // namespace chunkio
