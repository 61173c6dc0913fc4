#include "ImportCommand.h"

#include "FlowFiles.h"

namespace wordtool {

int ImportCommand(tools::CommandLine& cli, int argc, char** argv)
{
    if (argc != 4)
        return cli.WrongUsage("import takes a file to import and an output file");
    std::string why;
    const auto flow = ImportFlow(argv[2], &why);
    if (!flow)
        return cli.Fail(why);
    if (why = SaveFlow(argv[3], *flow); !why.empty())
        return cli.Fail(why);
    return cli.Finish(0);
}

} // namespace wordtool
