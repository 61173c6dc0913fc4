#include "ImportCommand.h"

#include "FlowFiles.h"

#include <tools/InputFile.h>
#include <tools/OutputCheck.h>

namespace wordtool {

namespace {

// Why a block file (the tool's own document or another) is no file to import; empty for others.
std::string WhyBlockFile(const std::string& path)
{
    const std::string damagedId = DamagedDocumentId(path);
    if (!IsBlockFile(path) && damagedId.empty())
        return {};
    wordhost::Flow stored;
    std::string damage;
    if (wordhost::ReadDocument(path, stored, &damage))
        return path + ": already a document holding a flow, not a file to import; nothing was imported";
    if (damage.empty())
        damage = damagedId;
    if (!damage.empty())
        return path + ": damaged: " + damage + "; nothing was imported";
    return path + ": a block file, not RTF, Write or text; nothing was imported";
}

} // namespace

int ImportCommand(tools::CommandLine& cli, int argc, char** argv)
{
    if (argc != 4)
        return cli.WrongUsage("import takes a file to import and an output file");
    const std::string path = argv[2];
    if (std::string why = tools::WhyNotAnOutput(argv[3], { path }, tools::kBlockDocument); !why.empty())
        return cli.WrongUsage(why);
    if (std::string why = tools::WhyNotAnInput(path); !why.empty())
        return cli.Fail(path + ": " + why);
    if (std::string why = WhyBlockFile(path); !why.empty())
        return cli.Fail(why);
    ImportReport report;
    std::string why;
    const auto flow = ImportFlow(path, &report, &why);
    if (!flow)
        return cli.Fail(why);
    if (why = SaveFlow(argv[3], *flow); !why.empty())
        return cli.Fail(why);
    return cli.Finish(ReportImport(cli, path, report));
}

} // namespace wordtool
