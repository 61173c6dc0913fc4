#include "TextCommand.h"

#include "FlowFiles.h"
#include "FlowText.h"

#include <tools/LocaleText.h>

#include <algorithm>

namespace wordtool {

int TextCommand(tools::CommandLine& cli, int argc, char** argv)
{
    if (argc != 3)
        return cli.WrongUsage("text takes one file");
    ImportReport report;
    std::string why;
    const auto flow = OpenFlow(argv[2], &report, &why);
    if (!flow)
        return cli.Fail(why);
    tools::LocaleOutput shown;
    cli.Print("%s", shown(FlowText(*flow, TextForm::Plain)).c_str());
    return cli.Finish(shown.Said(
        cli, std::max({ ReportImport(cli, argv[2], report), ReportStoredRead(cli, argv[2], *flow) })));
}

} // namespace wordtool
