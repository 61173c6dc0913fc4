// Fuzz target for block-file reading: the input becomes a file that is walked with enter, next,
// find, exit, read and DRIFF::ReadTextBlock down to a bounded depth. Every level entered must be
// left again, so the walk ends back at file level.
#include <chunkio32/DRIFF.h>

#include <FuzzInput.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr int kMaxDepth = 8;

bool IsBlock(DWORD result)
{
    return result == BIO_RIFF || result == BIO_LIST || result == BIO_DATA;
}

void ReadData(DRIFF& riff, DWORD size)
{
    char buffer[64];
    riff.ReadBlock(buffer, sizeof buffer);
    std::string text;
    riff.m_bWideText = 0;
    riff.ReadTextBlock(text, static_cast<int>(size));
    riff.m_bWideText = 1;
    riff.ReadTextBlock(text, static_cast<int>(size));
}

void Walk(DRIFF& riff, const char* wanted, int depth)
{
    DWORD id = 0, size = 0;
    for (DWORD result = riff.EnterIntoBlock(&id, &size); IsBlock(result);
         result = riff.NextBlock(&id, &size)) {
        if (result == BIO_DATA)
            ReadData(riff, size);
        if (depth < kMaxDepth)
            Walk(riff, wanted, depth + 1);
    }
    if (riff.ExitFromBlock() != 0)
        std::abort(); // the level pushed by the enter must be there
    DWORD found = 0;
    if (riff.FindBlock(wanted, &found) == BIO_DATA)
        ReadData(riff, found);
    riff.ExitFromBlock();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::ScratchFile scratch("fuzz_chunkio", { data, size });
    BIO_HANDLE file = BIO_OpenFile(scratch.Path().c_str(), MMIO_READ);
    if (!file)
        std::abort();
    // Search for the id in the last four bytes, so that finds can hit blocks the walk visits.
    char name[5] = "none";
    if (size >= 4)
        std::copy(data + size - 4, data + size, name);
    DRIFF riff { 0, file };
    Walk(riff, name, 0);
    if (riff.ExitFromBlock() != BIO_ERR_NOTOPEN)
        std::abort(); // every level was left
    if (BIO_CloseFile(file) != 0)
        std::abort();
    return 0;
}
