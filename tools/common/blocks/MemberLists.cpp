// Walking a document's lists of lists, telling their ends from blocks that cannot be stepped over.
#include <tools/MemberLists.h>

#include <chunkio32/BlockList.h>

#include <algorithm>

namespace tools {

void BlockReading::Damage(std::string what)
{
    // The first damage is kept and later ones are dropped, so callers should report in the order
    // they read.
    if (damage.empty())
        damage = std::move(what);
}

void ReadMemberLists(DRIFF& riff, const char* name, const char* memberType, const std::string& noun,
    BlockReading& reading, const std::function<bool(DRIFF&)>& readMember)
{
    DWORD size = 0;
    const chunkio::Found list = chunkio::FindList(riff, name, &size);
    if (list == chunkio::Found::Block) {
        size_t number = 0;
        chunkio::BlockList members(riff);
        while (members.Next()) {
            // A data block is passed over only if its id is printable and it does not hold the
            // member type. Any other data block falls through and is counted as a damaged member.
            if (members.Kind() == BIO_DATA && chunkio::IsPrintableId(members.Id())
                && !chunkio::HoldsListType(riff, memberType)) {
                reading.notes.push_back(
                    "a block " + BlockIdText(members.Id()) + " among the " + noun + "s was passed over");
                continue;
            }
            // Counts from 1 and leaves out blocks passed over: a member, a foreign block and a bad
            // member report number 2.
            ++number;
            // The order matters: readMember is called for lists alone, and the children are
            // checked only once it has answered true. The list's type is not compared with
            // `memberType` here.
            const bool whole = members.Kind() == BIO_LIST && readMember(riff) && chunkio::ChildrenWhole(riff);
            if (!whole)
                reading.Damage(noun + " " + std::to_string(number) + " is damaged");
        }
        // The walk ended at a block it could not step over, which is the one after the last
        // counted: after two members, number 3.
        if (members.Damaged())
            reading.Damage(noun + " " + std::to_string(number + 1) + " is damaged");
    } else {
        // Our writers always write the list, empty or not: without it, the blocks before were
        // stepped over wrongly or the file is no document of ours.
        reading.Damage(
            "the " + noun + " list is " + (list == chunkio::Found::Missing ? "missing" : "damaged"));
    }
    // Runs whatever FindList answered, so a return added above would skip it.
    riff.ExitFromBlock();
}

void NoteOtherMembers(
    DRIFF& riff, const char* name, const char* memberType, const std::string& where, BlockReading& reading)
{
    DWORD size = 0;
    // Adds notes only: a list that is missing or damaged is passed over in silence here, while
    // ReadMemberLists reports it.
    if (chunkio::FindList(riff, name, &size) == chunkio::Found::Block) {
        chunkio::BlockList members(riff);
        while (members.Next())
            if (members.Kind() != BIO_LIST || members.Id() != riff.GetBlockID(memberType))
                reading.notes.push_back(
                    "a block " + BlockIdText(members.Id()) + " among " + where + " was passed over");
    }
    riff.ExitFromBlock();
}

void CheckRootBlocks(
    DRIFF& riff, const char* noun, std::initializer_list<KnownBlock> known, BlockReading& reading)
{
    // Holds the addresses of elements of `known`, compared again at the end, so the loops must go
    // over it by reference and not by copy.
    std::vector<const KnownBlock*> seen;
    // Set only by an unknown block with a printable id. Without one, a known list that is absent
    // is not reported as damage.
    bool unknown = false;
    chunkio::BlockList children(riff);
    while (children.Next()) {
        const KnownBlock* kind = nullptr;
        // Id and kind must both match: a known list's id on a data block is not accepted as that
        // list.
        for (const KnownBlock& block : known)
            if (riff.GetBlockID(block.id) == children.Id() && (children.Kind() == BIO_LIST) == block.list)
                kind = &block;
        if (kind) {
            seen.push_back(kind);
            continue;
        }
        // A data block that holds a known list's type is taken for that list with a damaged
        // header, and so reported under the list's name rather than noted as unknown.
        for (const KnownBlock& block : known)
            if (block.list && children.Kind() == BIO_DATA && chunkio::HoldsListType(riff, block.id))
                kind = &block;
        if (kind) {
            reading.Damage(std::string(kind->noun) + " is damaged");
        } else if (!chunkio::IsPrintableId(children.Id())) {
            reading.Damage(std::string(noun) + " is damaged");
        } else {
            unknown = true;
            reading.notes.push_back(
                "a block " + BlockIdText(children.Id()) + " in " + noun + " was passed over");
        }
    }
    if (children.Damaged())
        reading.Damage(std::string(noun) + " is damaged");
    // An unknown block where a known list is missing stands in its place.
    for (const KnownBlock& block : known)
        if (unknown && block.list && std::find(seen.begin(), seen.end(), &block) == seen.end())
            reading.Damage(std::string(block.noun) + " is damaged");
}

std::string BlockIdText(DWORD id)
{
    // The low byte is the first character: 0x46464952 reads "RIFF". Bytes outside printable ASCII
    // become '?', so the text always has four characters.
    std::string text;
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>((id >> (8 * i)) & 0xFF);
        text += c >= 0x20 && c < 0x7F ? c : '?';
    }
    return text;
}

} // namespace tools
