#include "FindCommand.h"

#include "FlowFiles.h"
#include "LocaleText.h"

namespace wordtool {

int FindCommand(tools::CommandLine& cli, int argc, char** argv)
{
    if (argc != 4)
        return cli.WrongUsage("find takes one file and the text to find");
    if (!*argv[3])
        return cli.WrongUsage("find needs a text of one character or more");
    std::string why;
    const auto text = LocaleText().FromArgument(argv[3], &why);
    if (!text)
        return cli.WrongUsage(why);
    ImportReport report;
    const auto flow = OpenFlow(argv[2], &report, &why);
    if (!flow)
        return cli.Fail(why);
    // As the Find dialog starts: case ignored, matches inside words too.
    for (const int offset : flow->FindAll(text->c_str(), 0))
        cli.Print("%d\n", offset);
    return cli.Finish(ReportDamage(cli, argv[2], report));
}

} // namespace wordtool
