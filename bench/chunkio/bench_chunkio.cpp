// Writes and walks 1,000,000 eight-byte blocks in 10,000 LISTs through chunkio32, beside a plain
// sequential write and read of the same bytes, one system call per block, in the same run.
#include <chunkio32/chunkio32.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kLists = 10000;
constexpr int kBlocksPerList = 100;
constexpr DWORD kBlockBytes = 8;
constexpr size_t kRecordBytes = 8 + kBlockBytes; // header and content of one block

std::string ScratchPath(const char* name)
{
    return (
        std::filesystem::temp_directory_path() / ("bench_chunkio-" + std::to_string(getpid()) + "-" + name))
        .string();
}

void WriteDocument(const std::string& path)
{
    BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_CREATE | MMIO_READWRITE);
    if (!file)
        std::abort();
    char data[kBlockBytes] = { 'b', 'l', 'o', 'c', 'k', 'd', 'a', 't' };
    DWORD result = BIO_OpenNewBlock(file, BIO_GetBlockID("BNCH"), MMIO_CREATERIFF);
    for (int list = 0; list < kLists && !result; ++list) {
        result = BIO_OpenNewBlock(file, BIO_GetBlockID("ITEM"), MMIO_CREATELIST);
        for (int block = 0; block < kBlocksPerList && !result; ++block)
            result = BIO_MakeBlock(file, BIO_GetBlockID("Valu"), data, kBlockBytes);
        result = result ? result : BIO_CloseBlock(file);
    }
    result = result ? result : BIO_CloseBlock(file);
    if (result || BIO_CloseFile(file))
        std::abort();
}

int64_t FileBytes(const std::string& path)
{
    return static_cast<int64_t>(std::filesystem::file_size(path));
}

void BM_BlockWrite(benchmark::State& state)
{
    const std::string path = ScratchPath("write");
    for (auto _ : state)
        WriteDocument(path);
    state.SetBytesProcessed(state.iterations() * FileBytes(path));
    std::filesystem::remove(path);
}

void BM_BlockWalk(benchmark::State& state)
{
    const std::string path = ScratchPath("walk");
    WriteDocument(path);
    int64_t blocks = 0;
    for (auto _ : state) {
        BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_READ);
        DWORD id = 0, size = 0;
        char data[kBlockBytes];
        if (BIO_EnterIntoBlock(file, &id, &size) != BIO_RIFF)
            std::abort();
        for (DWORD list = BIO_EnterIntoBlock(file, &id, &size); list == BIO_LIST;
             list = BIO_NextBlock(file, &id, &size)) {
            for (DWORD block = BIO_EnterIntoBlock(file, &id, &size); block == BIO_DATA;
                 block = BIO_NextBlock(file, &id, &size)) {
                if (BIO_ReadBlock(file, data, sizeof data))
                    std::abort();
                ++blocks;
            }
            BIO_ExitFromBlock(file);
        }
        BIO_ExitFromBlock(file);
        BIO_ExitFromBlock(file);
        BIO_CloseFile(file);
    }
    if (blocks != state.iterations() * kLists * kBlocksPerList)
        std::abort();
    state.SetBytesProcessed(state.iterations() * FileBytes(path));
    std::filesystem::remove(path);
}

// The same number of bytes and one system call per block, without block structure.
void BM_PlainWrite(benchmark::State& state)
{
    const std::string path = ScratchPath("plain-write");
    const std::vector<char> record(kRecordBytes, 'x');
    for (auto _ : state) {
        int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
        for (int i = 0; i < kLists * kBlocksPerList; ++i)
            if (write(fd, record.data(), record.size()) != static_cast<ssize_t>(record.size()))
                std::abort();
        close(fd);
    }
    state.SetBytesProcessed(state.iterations() * FileBytes(path));
    std::filesystem::remove(path);
}

void BM_PlainRead(benchmark::State& state)
{
    const std::string path = ScratchPath("plain-read");
    {
        const std::vector<char> all(kRecordBytes * kLists * kBlocksPerList, 'x');
        int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
        if (write(fd, all.data(), all.size()) != static_cast<ssize_t>(all.size()))
            std::abort();
        close(fd);
    }
    std::vector<char> record(kRecordBytes);
    for (auto _ : state) {
        int fd = open(path.c_str(), O_RDONLY);
        while (read(fd, record.data(), record.size()) == static_cast<ssize_t>(record.size()))
            benchmark::DoNotOptimize(record.data());
        close(fd);
    }
    state.SetBytesProcessed(state.iterations() * FileBytes(path));
    std::filesystem::remove(path);
}

// One pass each: a pass makes a million system calls or more.
BENCHMARK(BM_BlockWrite)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BlockWalk)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
