#include "TextCommand.h"

#include "FlowFiles.h"
#include "FlowText.h"

namespace wordtool {

int TextCommand(tools::CommandLine& cli, int argc, char** argv)
{
    if (argc != 3)
        return cli.WrongUsage("text takes one file");
    std::string why;
    const auto flow = OpenFlow(argv[2], &why);
    if (!flow)
        return cli.Fail(why);
    cli.Print("%s", FlowText(*flow, TextForm::Plain).c_str());
    return cli.Finish(0);
}

} // namespace wordtool
