// embedtool: embedded objects and compound files from the command line.
//   embedtool new --picture IN.wmf OUT | embedtool new --note TEXT OUT
//   embedtool list FILE
//   embedtool extract DOC OUT.cfb
//   embedtool render DOC OUT.png
//   embedtool pack NAME IN OUT.cfb
//   embedtool cat FILE PATH
#include "CompoundTree.h"
#include "EmbedDocument.h"

#include <tools/CommandLine.h>
#include <tools/FileReplacement.h>
#include <tools/InputFile.h>

#include <pravane/oleclasses/EmbeddedClasses.h>

#include <cstdio>
#include <cstring>

namespace {

using embedtool::Bytes;

constexpr char kUsage[]
    = "usage: embedtool new --picture IN.wmf|--note TEXT OUT | list FILE | extract DOC OUT.cfb |\n"
      "       render DOC OUT.png | pack NAME IN OUT.cfb | cat FILE PATH\n"
      "new: writes a block document OUT holding one embedded object, a picture of the metafile IN.wmf\n"
      "or a note of TEXT, as a host stores it (blocks OLEC and OLED).\n"
      "list: prints the tree of a compound file, or of the object a document holds: one line per\n"
      "storage with its class id and per stream with its size.\n"
      "extract: writes the compound file of the object a document holds (block OLED).\n"
      "render: draws the object a document holds into a PNG of its size.\n"
      "pack: writes a compound file holding IN as the stream NAME (storages separated by '/').\n"
      "cat: writes the stream at PATH of a compound file, or of a document's object, to standard output.\n";

std::optional<std::string> ReadInput(tools::CommandLine& cli, const std::string& path, int& status)
{
    std::string problem;
    std::optional<std::string> bytes = tools::ReadInputFile(path, problem);
    if (!bytes)
        status = cli.Fail(problem);
    return bytes;
}

int WriteOutput(tools::CommandLine& cli, const std::string& path, std::span<const uint8_t> bytes)
{
    tools::FileReplacement output(path, "embedtool");
    if (!output.IsReady() || !output.Write(bytes) || !output.Commit())
        return cli.Fail(path + ": " + output.Problem());
    return cli.Finish(0);
}

// The root of the compound file a path names: the file itself, or the object a block document
// holds.
ole::ComPtr<IStorage> CompoundFileOf(tools::CommandLine& cli, const std::string& path, int& status)
{
    std::string problem;
    ole::ComPtr<IStorage> root;
    if (embedtool::IsCompoundFileOnDisk(path, problem)) {
        root = embedtool::OpenCompoundFileOnDisk(path, problem);
    } else if (problem.empty()) {
        const std::optional<embedtool::StoredObject> object = embedtool::ReadObjectDocument(path, problem);
        const ole::ComPtr<ILockBytes> bytes = object ? embedtool::LockBytesOf(object->file) : nullptr;
        if (!bytes) {
            status = cli.Fail(object ? "not enough memory" : problem);
            return nullptr;
        }
        root = embedtool::OpenCompoundFile(bytes.Get(), problem);
    }
    if (!root)
        status = cli.Fail(problem.starts_with("cannot read") ? problem : path + ": " + problem);
    return root;
}

int New(tools::CommandLine& cli, int argc, char** argv)
{
    if (argc != 5)
        return cli.WrongUsage("new takes --picture IN.wmf or --note TEXT, then OUT");
    Bytes contents;
    CLSID clsid {};
    if (std::strcmp(argv[2], "--picture") == 0) {
        int status = 0;
        const std::optional<std::string> metafile = ReadInput(cli, argv[3], status);
        if (!metafile)
            return status;
        contents.assign(metafile->begin(), metafile->end());
        clsid = oleclasses::kPictureClass;
    } else if (std::strcmp(argv[2], "--note") == 0) {
        contents.assign(argv[3], argv[3] + std::strlen(argv[3]));
        clsid = oleclasses::kNoteClass;
    } else {
        return cli.WrongUsage(std::string("unknown option ") + argv[2]);
    }
    if (std::string problem = embedtool::WriteObjectDocument(argv[4], clsid, contents); !problem.empty())
        return cli.Fail(problem);
    return cli.Finish(0);
}

int List(tools::CommandLine& cli, const std::string& path)
{
    int status = 0;
    const ole::ComPtr<IStorage> root = CompoundFileOf(cli, path, status);
    if (!root)
        return status;
    for (const std::string& line : embedtool::ListTree(root.Get()))
        cli.PrintLine(line);
    return cli.Finish(0);
}

int Extract(tools::CommandLine& cli, const std::string& path, const std::string& out)
{
    std::string problem;
    const std::optional<embedtool::StoredObject> object = embedtool::ReadObjectDocument(path, problem);
    if (!object)
        return cli.Fail(problem);
    return WriteOutput(cli, out, object->file);
}

int Pack(tools::CommandLine& cli, const std::string& name, const std::string& in, const std::string& out)
{
    std::string problem;
    if (!embedtool::PackStream(name, in, out, problem))
        return cli.Fail(problem);
    return cli.Finish(0);
}

int Cat(tools::CommandLine& cli, const std::string& path, const std::string& streamPath)
{
    int status = 0;
    const ole::ComPtr<IStorage> root = CompoundFileOf(cli, path, status);
    if (!root)
        return status;
    // Finish reports a failed write, which leaves the error flag on standard output.
    std::string problem;
    if (!embedtool::CopyStreamAt(root.Get(), streamPath, stdout, problem))
        return cli.Fail(path + ": " + problem);
    return cli.Finish(0);
}

} // namespace

int main(int argc, char** argv)
{
    tools::CommandLine cli("embedtool", kUsage);
    if (tools::CommandLine::AsksForHelp(argc, argv))
        return cli.ShowHelp();
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "new")
        return New(cli, argc, argv);
    if (command == "list" && argc == 3)
        return List(cli, argv[2]);
    if (command == "extract" && argc == 4)
        return Extract(cli, argv[2], argv[3]);
    if (command == "render" && argc == 4) {
        if (std::string problem = embedtool::RenderObjectDocument(argv[2], argv[3]); !problem.empty())
            return cli.Fail(problem);
        return cli.Finish(0);
    }
    if (command == "pack" && argc == 5)
        return Pack(cli, argv[2], argv[3], argv[4]);
    if (command == "cat" && argc == 4)
        return Cat(cli, argv[2], argv[3]);
    return cli.WrongUsage(command.empty() ? "" : "wrong command or arguments: " + command);
}
