// Fuzz target for block-file reading: the input becomes a file that is walked with enter, next,
// find, exit, read and DRIFF::ReadTextBlock down to a bounded depth. Every level entered must be
// left again, so the walk ends back at file level.
#include <chunkio32/DRIFF.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

constexpr int kMaxDepth = 8;

bool IsBlock(DWORD result)
{
    return result == BIO_RIFF || result == BIO_LIST || result == BIO_DATA;
}

// Writes the input to a new scratch file, in memory where there is a tmpfs.
std::string WriteScratchFile(const uint8_t* data, size_t size)
{
    for (const char* folder : { "/dev/shm", "/tmp" }) {
        std::string name = std::string(folder) + "/fuzz_chunkio-XXXXXX";
        int fd = mkstemp(name.data());
        if (fd < 0)
            continue;
        bool written = write(fd, data, size) == static_cast<ssize_t>(size);
        close(fd);
        if (written)
            return name;
        unlink(name.c_str());
    }
    std::abort();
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
    const std::string path = WriteScratchFile(data, size);
    BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_READ);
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
    unlink(path.c_str());
    return 0;
}
