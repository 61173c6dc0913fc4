#include "TreeCommands.h"

#include "CompoundTree.h"

#include <cstdio>

namespace embedtool {

int ListCommand(tools::CommandLine& cli, IStorage* root)
{
    for (const std::string& line : ListTree(root))
        cli.PrintLine(line);
    return cli.Finish(0);
}

int CatCommand(
    tools::CommandLine& cli, IStorage* root, const std::string& path, const std::string& streamPath)
{
    // Finish reports a failed write, which leaves the error flag on standard output.
    std::string problem;
    if (!CopyStreamAt(root, streamPath, stdout, problem))
        return cli.Fail(path + ": " + problem);
    return cli.Finish(0);
}

} // namespace embedtool
