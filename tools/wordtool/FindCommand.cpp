#include "FindCommand.h"

#include "FlowFiles.h"

namespace wordtool {

int FindCommand(tools::CommandLine& cli, int argc, char** argv)
{
    if (argc != 4)
        return cli.WrongUsage("find takes one file and the text to find");
    if (!*argv[3])
        return cli.WrongUsage("find needs a text of one character or more");
    std::string why;
    const auto flow = OpenFlow(argv[2], &why);
    if (!flow)
        return cli.Fail(why);
    // As the Find dialog starts: case ignored, matches inside words too.
    for (const int offset : flow->FindAll(argv[3], 0))
        cli.Print("%d\n", offset);
    return cli.Finish(0);
}

} // namespace wordtool
