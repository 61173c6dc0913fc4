#include "FindCommand.h"

#include "FlowFiles.h"
#include "FlowTables.h"

#include <tools/LocaleText.h>

#include <jvword32/DTable.h>

#include <algorithm>
#include <string>

namespace wordtool {

namespace {

// Prints every match in `flow` and in its tables' cells, in reading order, each after `where`
// (the place of the cell the flow is, empty for the document's own flow).
void PrintMatches(tools::CommandLine& cli, DWord& flow, const char* what, const std::string& where)
{
    // As the Find dialog starts: case ignored, matches inside words too.
    const std::vector<int> matches = flow.FindAll(what, 0);
    auto match = matches.begin();
    for (const TableInFlow& t : TablesOf(flow)) {
        for (; match != matches.end() && *match < t.offset; ++match)
            cli.Print("%s%d\n", where.c_str(), *match);
        for (const CellOfTable& cell : CellsOf(*t.table)) {
            const std::string inCell = where + std::to_string(t.offset) + ':' + std::to_string(cell.row) + ','
                + std::to_string(cell.column) + ':';
            PrintMatches(cli, *cell.flow, what, inCell);
        }
    }
    for (; match != matches.end(); ++match)
        cli.Print("%s%d\n", where.c_str(), *match);
}

} // namespace

int FindCommand(tools::CommandLine& cli, int argc, char** argv)
{
    if (argc != 4)
        return cli.WrongUsage("find takes one file and the text to find");
    if (!*argv[3])
        return cli.WrongUsage("find needs a text of one character or more");
    std::string why;
    const auto text = tools::LocaleText().FromInput(argv[3], &why);
    if (!text)
        return cli.WrongUsage(why);
    ImportReport report;
    const auto flow = OpenFlow(argv[2], &report, &why);
    if (!flow)
        return cli.Fail(why);
    PrintMatches(cli, *flow, text->c_str(), {});
    // The import's notes come before the stored read's, whatever order arguments are evaluated in.
    const int imported = ReportImport(cli, argv[2], report);
    return cli.Finish(std::max(imported, ReportStoredRead(cli, argv[2], *flow)));
}

} // namespace wordtool
