// embedtool_objects: the commands of embedtool that make, restore, draw or read embedded
// objects, which embedtool hands over with its own arguments (see main.cpp); they load the
// object library, which the compound file commands do without.
#include "CompoundTree.h"
#include "EmbedDocument.h"
#include "TreeCommands.h"

#include <tools/CommandLine.h>
#include <tools/FileReplacement.h>
#include <tools/InputFile.h>
#include <tools/LocaleText.h>
#include <tools/MetafileLosses.h>
#include <tools/OutputCheck.h>

#include <pravane/gdi/MetafileFile.h>
#include <pravane/oleclasses/EmbeddedClasses.h>

#include <cstring>

namespace {

using embedtool::Bytes;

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

// The object the block document `path` holds, with the root of its compound file as the
// compound-file reader opens it; nothing, with `status` set, when it holds none or a damaged one.
struct DocumentObject {
    embedtool::StoredObject stored;
    ole::ComPtr<IStorage> root;
};
std::optional<DocumentObject> OpenDocumentObject(
    tools::CommandLine& cli, const std::string& path, int& status)
{
    std::string problem;
    std::optional<embedtool::StoredObject> object = embedtool::ReadObjectDocument(path, problem);
    const ole::ComPtr<ILockBytes> bytes = object ? embedtool::LockBytesOf(object->file) : nullptr;
    if (!bytes) {
        status = cli.Fail(object ? "not enough memory" : problem);
        return std::nullopt;
    }
    ole::ComPtr<IStorage> root = embedtool::OpenCompoundFile(bytes.Get(), problem);
    if (!root) {
        status = cli.Fail(path + ": " + problem);
        return std::nullopt;
    }
    return DocumentObject { std::move(*object), std::move(root) };
}

int New(tools::CommandLine& cli, int argc, char** argv)
{
    if (argc != 5)
        return cli.WrongUsage("new takes --picture IN.wmf or --note TEXT, then OUT");
    const bool picture = std::strcmp(argv[2], "--picture") == 0;
    if (std::string why = tools::WhyNotAnOutput(argv[4], { picture ? argv[3] : "" }, tools::kBlockDocument);
        !why.empty())
        return cli.WrongUsage(why);
    Bytes contents;
    CLSID clsid {};
    std::string source = "the note";
    if (picture) {
        int status = 0;
        const std::optional<std::string> file = ReadInput(cli, argv[3], status);
        if (!file)
            return status;
        // The picture keeps the metafile, stating its own size, behind the placeable header that
        // gives the picture's size when the file has one.
        gdi::WmfShortfall cut;
        std::optional<Bytes> metafile = gdi::PlacedWmfOfFile(std::as_bytes(std::span(*file)), &cut);
        if (!metafile)
            return cli.Fail(cut.stated ? tools::WmfCutShortReason(argv[3], cut)
                                       : std::string(argv[3]) + " is no Windows metafile");
        contents = std::move(*metafile);
        clsid = oleclasses::kPictureClass;
        source = argv[3];
    } else if (std::strcmp(argv[2], "--note") == 0) {
        // A note holds its text in the code page; the argument is text of the user's locale.
        std::string why;
        const std::optional<std::string> text = tools::LocaleText().FromInput(argv[3], &why);
        if (!text)
            return cli.WrongUsage("--note: " + why);
        contents.assign(text->begin(), text->end());
        clsid = oleclasses::kNoteClass;
    } else {
        return cli.WrongUsage(std::string("unknown option ") + argv[2]);
    }
    if (std::string problem = embedtool::WriteObjectDocument(argv[4], clsid, contents, source);
        !problem.empty())
        return cli.Fail(problem);
    return cli.Finish(0);
}

// The object's compound file as stored, once it reads as `list` reads it: a damaged one is
// refused, not copied out.
int Extract(tools::CommandLine& cli, const std::string& path, const std::string& out)
{
    int status = 0;
    const std::optional<DocumentObject> object = OpenDocumentObject(cli, path, status);
    if (!object)
        return status;
    if (std::string problem; !embedtool::WalkTree(object->root.Get(), problem))
        return cli.Fail(path + ": " + problem);
    return WriteOutput(cli, out, object->stored.file);
}

} // namespace

int main(int argc, char** argv)
{
    tools::CommandLine cli("embedtool", embedtool::kUsage);
    const std::string command = argc > 1 ? argv[1] : "";
    if ((command == "extract" || command == "render") && argc == 4)
        if (std::string why = tools::WhyNotAnOutput(
                argv[3], { argv[2] }, command == "extract" ? tools::kCompoundFile : tools::kPngPicture);
            !why.empty())
            return cli.WrongUsage(why);
    if (command == "new")
        return New(cli, argc, argv);
    if (command == "extract" && argc == 4)
        return Extract(cli, argv[2], argv[3]);
    if (command == "render" && argc == 4) {
        if (std::string problem = embedtool::RenderObjectDocument(argv[2], argv[3]); !problem.empty())
            return cli.Fail(problem);
        return cli.Finish(tools::SayTextDrawnAsStored(cli, argv[3], 0));
    }
    if ((command == "list" && argc == 3) || (command == "cat" && argc == 4)) {
        int status = 0;
        const std::optional<DocumentObject> object = OpenDocumentObject(cli, argv[2], status);
        if (!object)
            return status;
        return argc == 3 ? embedtool::ListCommand(cli, object->root.Get())
                         : embedtool::CatCommand(cli, object->root.Get(), argv[2], argv[3]);
    }
    return cli.WrongUsage(command.empty() ? "" : "wrong command or arguments: " + command);
}
