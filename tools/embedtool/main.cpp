// embedtool: embedded objects and compound files from the command line.
//   embedtool new --picture IN.wmf OUT | embedtool new --note TEXT OUT
//   embedtool list FILE
//   embedtool extract DOC OUT.cfb
//   embedtool render DOC OUT.png
//   embedtool pack NAME IN OUT.cfb
//   embedtool cat FILE PATH
// Compound files are read and written here. The commands that make, restore or draw objects,
// and list and cat of a document, go on in embedtool_objects beside this program: it alone
// loads the object library and the graphics below it, whose loading would otherwise take most
// of a compound file command's time.
#include "CompoundTree.h"
#include "TreeCommands.h"

#include <tools/CommandLine.h>
#include <tools/FileReasons.h>
#include <tools/OutputCheck.h>

#include <cerrno>
#include <filesystem>
#include <unistd.h>

namespace {

// Replaces this process by embedtool_objects with the same arguments; returns only on failure.
int RunObjectCommands(tools::CommandLine& cli, char** argv)
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string program = (self.parent_path() / "embedtool_objects").string();
    if (error)
        return cli.Fail("cannot find embedtool_objects: " + error.message());
    execv(program.c_str(), argv);
    return cli.Fail("cannot start " + program + ": " + tools::Reason(errno));
}

int Pack(tools::CommandLine& cli, const std::string& name, const std::string& in, const std::string& out)
{
    if (std::string why = tools::WhyNotAnOutput(out, { in }, tools::kCompoundFile); !why.empty())
        return cli.WrongUsage(why);
    std::string problem;
    if (!embedtool::PackStream(name, in, out, problem))
        return cli.Fail(problem);
    return cli.Finish(0);
}

// list FILE and cat FILE PATH of a compound file; a document's go on in embedtool_objects.
int ListOrCat(tools::CommandLine& cli, int argc, char** argv)
{
    const std::string path = argv[2];
    std::string problem;
    if (!embedtool::IsCompoundFileOnDisk(path, problem))
        return problem.empty() ? RunObjectCommands(cli, argv) : cli.Fail(problem);
    const ole::ComPtr<IStorage> root = embedtool::OpenCompoundFileOnDisk(path, problem);
    if (!root)
        return cli.Fail(problem.starts_with("cannot read") ? problem : path + ": " + problem);
    return argc == 3 ? embedtool::ListCommand(cli, root.Get())
                     : embedtool::CatCommand(cli, root.Get(), path, argv[3]);
}

} // namespace

int main(int argc, char** argv)
{
    tools::CommandLine cli("embedtool", embedtool::kUsage);
    if (tools::CommandLine::AsksForHelp(argc, argv))
        return cli.ShowHelp();
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "pack" && argc == 5)
        return Pack(cli, argv[2], argv[3], argv[4]);
    if ((command == "list" && argc == 3) || (command == "cat" && argc == 4))
        return ListOrCat(cli, argc, argv);
    if (command == "new" || ((command == "extract" || command == "render") && argc == 4))
        return RunObjectCommands(cli, argv);
    return cli.WrongUsage(command.empty() ? "" : "wrong command or arguments: " + command);
}
