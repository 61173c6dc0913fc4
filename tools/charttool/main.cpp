// charttool: charts from the command line.
//   charttool create [--type T] [--subtype N] [--data FILE.csv] [--settings-only] OUT
//   charttool dump FILE
#include "ChartDocument.h"
#include "ChartDump.h"
#include "ChartOptions.h"

#include <jvchart/Chart.h>

#include <tools/CommandLine.h>
#include <tools/FileReplacement.h>

#include <cstring>
#include <string>

namespace {

constexpr char kUsage[]
    = "usage: charttool create [--type T] [--subtype N] [--data FILE.csv] [--settings-only] OUT | charttool "
      "dump FILE\n"
      "create: writes a block document OUT holding one chart: the default chart of type T (bar,\n"
      "line, pie or hilo; bar when not given) with subtype N (the type's first when not given),\n"
      "or the table of FILE.csv, whose first line names the series after one unread cell and\n"
      "whose further lines each give a category's label and its values. With --settings-only\n"
      "the table is left out. An existing OUT is replaced whole once the new one reads back.\n"
      "dump: prints the settings, series and values of the chart stored in FILE.\n";

int Create(tools::CommandLine& cli, int argc, char** argv)
{
    charttool::ChartOptions options;
    if (const std::string problem = charttool::ParseChartOptions(argc, argv, 2, true, options);
        !problem.empty())
        return cli.WrongUsage(problem);
    if (options.operands.size() != 1)
        return cli.WrongUsage("create takes one output file");
    DChart chart;
    if (const std::string problem = charttool::MakeChart(options, chart); !problem.empty())
        return cli.Fail(problem);

    const std::string& path = options.operands[0];
    tools::FileReplacement output(path, "charttool");
    if (!output.IsReady())
        return cli.Fail(path + ": " + output.Problem());
    if (const std::string problem
        = charttool::WriteChartDocument(output.TemporaryPath(), chart, options.settingsOnly);
        !problem.empty())
        return cli.Fail(path + ": writing failed: " + problem + "; nothing was replaced");
    DChart check;
    if (const std::string problem = charttool::ReadChartDocument(output.TemporaryPath(), check);
        !problem.empty())
        return cli.Fail(
            path + ": the new document does not read back (" + problem + "); nothing was replaced");
    if (!output.Commit())
        return cli.Fail(path + ": " + output.Problem());
    cli.Print("Wrote %s: a %s chart of %d series over %d categories\n", path.c_str(),
        charttool::TypeName(check.m_Type), check.m_Data.cols, check.m_Data.rows);
    return cli.Finish(0);
}

int Dump(tools::CommandLine& cli, int argc, char** argv)
{
    if (argc != 3 || std::strncmp(argv[2], "--", 2) == 0)
        return cli.WrongUsage("dump takes one chart document");
    const std::string path = argv[2];
    DChart chart;
    if (const std::string problem = charttool::ReadChartDocument(path, chart); !problem.empty())
        return cli.Fail("cannot read a chart from " + path + ": " + problem);
    charttool::DumpChart(cli, chart);
    return cli.Finish(0);
}

} // namespace

int main(int argc, char** argv)
{
    tools::CommandLine cli("charttool", kUsage);
    if (tools::CommandLine::AsksForHelp(argc, argv))
        return cli.ShowHelp();
    if (argc < 2)
        return cli.WrongUsage();
    const std::string command = argv[1];
    if (command == "create")
        return Create(cli, argc, argv);
    if (command == "dump")
        return Dump(cli, argc, argv);
    return cli.WrongUsage("unknown command \"" + command + "\"");
}
