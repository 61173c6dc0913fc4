// Walking a list of lists, telling its end from a block that cannot be stepped over.
#include <tools/MemberLists.h>

namespace tools {

namespace {

bool IsBlock(DWORD found)
{
    return found == BIO_RIFF || found == BIO_LIST || found == BIO_DATA;
}

// The answers of enter and next that mean there is no further block, as against one that runs
// past its parent or cannot be read.
bool IsEnd(DWORD found)
{
    return found == BIO_ERR_ENDOFRIFF || found == BIO_ERR_ENDOFLIST || found == BIO_ERR_EMPTYRIFF
        || found == BIO_ERR_EMPTYLIST;
}

// Whether the current list's children step one after another to its end.
bool ChildrenFillIt(DRIFF& riff)
{
    DWORD id = 0;
    DWORD size = 0;
    DWORD found = riff.EnterIntoBlock(&id, &size);
    while (IsBlock(found))
        found = riff.NextBlock(&id, &size);
    riff.ExitFromBlock();
    return IsEnd(found);
}

} // namespace

std::string ReadMemberLists(
    DRIFF& riff, const char* name, const std::string& noun, const std::function<bool(DRIFF&)>& readMember)
{
    DWORD id = 0;
    DWORD size = 0;
    std::string problem;
    const DWORD list = riff.FindBlock(name, &size);
    if (list == BIO_LIST) {
        size_t number = 0;
        DWORD found = riff.EnterIntoBlock(&id, &size);
        for (; IsBlock(found); found = riff.NextBlock(&id, &size)) {
            if (found != BIO_LIST)
                continue; // a plain block among the members holds no member
            ++number;
            const bool whole = readMember(riff) && ChildrenFillIt(riff);
            if (!whole && problem.empty())
                problem = noun + " " + std::to_string(number) + " is damaged";
        }
        riff.ExitFromBlock();
        if (!IsEnd(found) && problem.empty())
            problem = noun + " " + std::to_string(number + 1) + " is damaged";
    } else {
        // Our writers always write the list, empty or not: without it, the blocks before were
        // stepped over wrongly or the file is no document of ours.
        problem = "the " + noun + " list is " + (IsEnd(list) ? "missing" : "damaged");
    }
    riff.ExitFromBlock();
    return problem;
}

} // namespace tools
