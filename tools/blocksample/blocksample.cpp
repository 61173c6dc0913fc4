// blocksample OUT: writes a small sample document the way the host and its components do (a
// RIFF form opened by the host, groups and values written through DRIFF), reads its title back
// through the block protocol, and only then puts it in place of OUT.
#include <tools/BlockCodes.h>
#include <tools/BlockFiles.h>
#include <tools/CommandLine.h>
#include <tools/FileReasons.h>
#include <tools/FileReplacement.h>
#include <tools/OutputCheck.h>

#include <cstring>
#include <string>

namespace {

constexpr char kUsage[] = "usage: blocksample OUT\n"
                          "Writes a small sample block document to OUT, as the host and its components\n"
                          "write one, and reads its title back. An existing OUT is replaced whole once\n"
                          "the new document is written; only a regular file is replaced. A name whose\n"
                          "extension names another form than a document (.doc) is refused (status 2).\n";

// A text run as a component stores it: a group with its text and its position.
DWORD SaveTextRun(DRIFF& riff, const char* text, LONG position)
{
    DWORD result = riff.OpenNewBlock("TLST", MMIO_CREATELIST);
    if (result)
        return result;
    result = riff.MakeBlock("Text", text, static_cast<DWORD>(std::strlen(text) + 1));
    if (!result)
        result = riff.MakeBlock("Posi", &position, sizeof position);
    DWORD closed = riff.CloseBlock(); // a writer closes what it opened, even after a failure
    return result ? result : closed;
}

DWORD SaveDocument(DRIFF& riff)
{
    DWORD result = riff.MakeBlock("Titl", "Sample page", sizeof "Sample page");
    if (result)
        return result;
    result = riff.OpenNewBlock("PLST", MMIO_CREATELIST);
    if (result)
        return result;
    const char* runs[] = { "Hello, ", "block ", "file." };
    LONG position = 0;
    for (const char* run : runs) {
        if ((result = SaveTextRun(riff, run, position)))
            break;
        position += static_cast<LONG>(std::strlen(run));
    }
    if (!result) {
        const BYTE colours[] = { 0xff, 0x80, 0x00 }; // an odd size, so the block carries a pad
        result = riff.MakeBlock("Colr", colours, sizeof colours);
    }
    DWORD closed = riff.CloseBlock();
    return result ? result : closed;
}

// The host's form around what the components write, with a plain block of the host's own.
DWORD SaveHostForm(DRIFF& riff)
{
    BIO_HANDLE file = riff.m_hBIO;
    DWORD result = BIO_OpenNewBlock(file, BIO_GetBlockID("PRVD"), MMIO_CREATERIFF);
    if (!result) {
        result = SaveDocument(riff);
        // The host may append to a plain block of its own.
        if (!result && !(result = BIO_OpenNewBlock(file, BIO_GetBlockID("Note"), 0))) {
            result = BIO_WriteToBlock(file, const_cast<char*>("written in "), 11);
            if (!result)
                result = BIO_WriteToBlock(file, const_cast<char*>("two parts"), 10);
            DWORD closed = BIO_CloseBlock(file);
            result = result ? result : closed;
        }
        DWORD closed = BIO_CloseBlock(file);
        result = result ? result : closed;
    }
    return result;
}

// Writes the document into a new file at `path`; 0, or the first code that failed.
DWORD WriteDocument(const std::string& path)
{
    // The host opens the file and the form; components write inside it through DRIFF.
    return tools::WriteBlockFileCodes(path, tools::BlockFileSharing::Exclusive, SaveHostForm)
        .value_or(MMIOERR_CANNOTOPEN);
}

// The document's title read back through the block protocol; empty when it cannot be read.
std::string ReadTitle(const std::string& path)
{
    BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_READ | MMIO_DENYWRITE);
    if (!file)
        return {};
    DRIFF riff { 0, file };
    DWORD size = 0;
    std::string title;
    if (riff.FindBlock("PRVD", &size) == BIO_RIFF) {
        if (riff.FindBlock("Titl", &size) == BIO_DATA)
            riff.ReadTextBlock(title, static_cast<int>(size));
        riff.ExitFromBlock();
    }
    riff.ExitFromBlock();
    BIO_CloseFile(file);
    return title;
}

} // namespace

int main(int argc, char** argv)
{
    tools::CommandLine cli("blocksample", kUsage);
    if (auto status = cli.CheckOperands(argc, argv, 1))
        return *status;
    const std::string path = argv[1];
    if (std::string why = tools::WhyNotAnOutput(path, {}, tools::kBlockDocument); !why.empty())
        return cli.WrongUsage(why);
    // Written whole beside the old file and put in its place in one step, so that a full disk
    // or a crash never leaves a part of either.
    tools::FileReplacement output(path, "blocksample");
    if (!output.IsReady() || output.TemporaryPath().empty())
        return cli.Fail(path + ": " + output.Problem());
    if (DWORD result = WriteDocument(output.TemporaryPath())) {
        return cli.Fail(
            path + ": writing failed: " + tools::BlockFailureReason(result) + "; nothing was replaced");
    }
    // Only a document that reads back replaces the old one.
    const std::string title = ReadTitle(output.TemporaryPath());
    if (title.empty())
        return cli.Fail(path + ": the new document does not read back; nothing was replaced");
    if (!output.Commit())
        return cli.Fail(path + ": " + output.Problem());
    cli.Print("Wrote %s, titled \"%s\"\n", path.c_str(), title.c_str());
    return cli.Finish(0);
}
