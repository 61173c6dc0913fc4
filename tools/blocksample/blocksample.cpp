// blocksample FILE: writes a small sample document the way the host and its components do (a
// RIFF form opened by the host, groups and values written through DRIFF), then reads its title
// back through the block protocol.
#include <chunkio32/DRIFF.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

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

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: blocksample FILE\n");
        return 2;
    }
    // The host opens the file and the form; components write inside it through DRIFF.
    BIO_HANDLE file = BIO_OpenFile(argv[1], MMIO_CREATE | MMIO_READWRITE | MMIO_EXCLUSIVE);
    if (!file) {
        std::fprintf(stderr, "blocksample: cannot create %s\n", argv[1]);
        return 1;
    }
    DRIFF riff { 0, file };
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
    if (DWORD closed = BIO_CloseFile(file); !result)
        result = closed;
    if (result) {
        std::fprintf(
            stderr, "blocksample: writing %s failed with code %u\n", argv[1], static_cast<unsigned>(result));
        return 1;
    }

    file = BIO_OpenFile(argv[1], MMIO_READ | MMIO_DENYWRITE);
    if (!file) {
        std::fprintf(stderr, "blocksample: cannot open %s\n", argv[1]);
        return 1;
    }
    riff.m_hBIO = file;
    DWORD size = 0;
    std::string title;
    if (riff.FindBlock("PRVD", &size) == BIO_RIFF) {
        if (riff.FindBlock("Titl", &size) == BIO_DATA)
            riff.ReadTextBlock(title, static_cast<int>(size));
        riff.ExitFromBlock();
    }
    riff.ExitFromBlock();
    BIO_CloseFile(file);
    std::printf("Wrote %s, titled \"%s\"\n", argv[1], title.c_str());
    return title.empty() ? 1 : 0;
}
