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
    const tools::LocaleText locale;
    tools::UnshownCharacters unshown;
    cli.Print("%s", locale.ToOutput(FlowText(*flow, TextForm::Plain), &unshown).c_str());
    return cli.Finish(std::max({ ReportImport(cli, argv[2], report), ReportStoredRead(cli, argv[2], *flow),
        locale.ReportUnshown(cli, unshown) }));
}

} // namespace wordtool
