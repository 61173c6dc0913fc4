// Writes a document of eight-byte blocks in LISTs of 100 through chunkio32 and walks it back,
// beside two floors on the same bytes in the same run: one system call per block (write, then
// read), and one bulk write and one bulk read. Two sizes show whether the time is linear in the
// block count; the last lines give our write-and-walk time as a ratio of each floor's, from the
// medians of five repetitions (a shared machine's noise moves single runs a lot).
#include <chunkio32/chunkio32.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kBlocksPerList = 100;
constexpr DWORD kBlockBytes = 8;
constexpr size_t kRecordBytes = 8 + kBlockBytes; // header and content of one block

std::string ScratchPath(const char* name)
{
    return (
        std::filesystem::temp_directory_path() / ("bench_chunkio-" + std::to_string(getpid()) + "-" + name))
        .string();
}

void WriteDocument(const std::string& path, int64_t blocks)
{
    BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_CREATE | MMIO_READWRITE);
    if (!file)
        std::abort();
    char data[kBlockBytes] = { 'b', 'l', 'o', 'c', 'k', 'd', 'a', 't' };
    DWORD result = BIO_OpenNewBlock(file, BIO_GetBlockID("BNCH"), MMIO_CREATERIFF);
    for (int64_t made = 0; made < blocks && !result;) {
        result = BIO_OpenNewBlock(file, BIO_GetBlockID("ITEM"), MMIO_CREATELIST);
        for (int block = 0; block < kBlocksPerList && made < blocks && !result; ++block, ++made)
            result = BIO_MakeBlock(file, BIO_GetBlockID("Valu"), data, kBlockBytes);
        result = result ? result : BIO_CloseBlock(file);
    }
    result = result ? result : BIO_CloseBlock(file);
    if (result || BIO_CloseFile(file))
        std::abort();
}

int64_t WalkDocument(const std::string& path)
{
    BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_READ);
    DWORD id = 0, size = 0;
    char data[kBlockBytes];
    if (!file || BIO_EnterIntoBlock(file, &id, &size) != BIO_RIFF)
        std::abort();
    int64_t blocks = 0;
    for (DWORD list = BIO_EnterIntoBlock(file, &id, &size); list == BIO_LIST;
         list = BIO_NextBlock(file, &id, &size)) {
        for (DWORD block = BIO_EnterIntoBlock(file, &id, &size); block == BIO_DATA;
             block = BIO_NextBlock(file, &id, &size)) {
            if (BIO_ReadBlock(file, data, sizeof data))
                std::abort();
            benchmark::DoNotOptimize(data);
            ++blocks;
        }
        BIO_ExitFromBlock(file);
    }
    BIO_ExitFromBlock(file);
    BIO_ExitFromBlock(file);
    if (BIO_CloseFile(file))
        std::abort();
    return blocks;
}

// The bytes of the document of that many blocks, for the floors to write and read.
std::vector<char> DocumentBytes(int64_t blocks)
{
    const std::string path = ScratchPath("bytes");
    WriteDocument(path, blocks);
    std::vector<char> bytes(std::filesystem::file_size(path));
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0 || read(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    close(fd);
    std::filesystem::remove(path);
    return bytes;
}

// Times the write and the read phases of each pass apart, and reports both as counters.
template <typename Write, typename Read>
void WriteThenRead(benchmark::State& state, const std::string& path, Write write, Read read)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration writing {}, reading {};
    for (auto _ : state) {
        // Each pass writes a new file: emptying the last one would make the file system sync it.
        state.PauseTiming();
        std::filesystem::remove(path);
        state.ResumeTiming();
        auto start = Clock::now();
        write();
        auto written = Clock::now();
        read();
        reading += Clock::now() - written;
        writing += written - start;
    }
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    state.counters["write_ms"] = benchmark::Counter(ms(writing), benchmark::Counter::kAvgIterations);
    state.counters["read_ms"] = benchmark::Counter(ms(reading), benchmark::Counter::kAvgIterations);
    state.counters["blocks"] = static_cast<double>(state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
    std::filesystem::remove(path);
}

void BM_Blocks(benchmark::State& state)
{
    const int64_t blocks = state.range(0);
    const std::string path = ScratchPath("blocks");
    WriteThenRead(
        state, path, [&] { WriteDocument(path, blocks); },
        [&] {
            if (WalkDocument(path) != blocks)
                std::abort();
        });
}

// The same bytes, one system call per block's worth of bytes.
void BM_PerRecordFloor(benchmark::State& state)
{
    const std::vector<char> bytes = DocumentBytes(state.range(0));
    const std::string path = ScratchPath("per-record");
    std::vector<char> record(kRecordBytes);
    WriteThenRead(
        state, path,
        [&] {
            int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
            for (size_t at = 0; at < bytes.size(); at += kRecordBytes) {
                size_t count = std::min(kRecordBytes, bytes.size() - at);
                if (write(fd, bytes.data() + at, count) != static_cast<ssize_t>(count))
                    std::abort();
            }
            close(fd);
        },
        [&] {
            int fd = open(path.c_str(), O_RDONLY);
            while (read(fd, record.data(), record.size()) > 0)
                benchmark::DoNotOptimize(record.data());
            close(fd);
        });
}

// The same bytes in one write and one read.
void BM_BulkFloor(benchmark::State& state)
{
    const std::vector<char> bytes = DocumentBytes(state.range(0));
    const std::string path = ScratchPath("bulk");
    std::vector<char> back(bytes.size());
    WriteThenRead(
        state, path,
        [&] {
            int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
            if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
                std::abort();
            close(fd);
        },
        [&] {
            int fd = open(path.c_str(), O_RDONLY);
            if (read(fd, back.data(), back.size()) != static_cast<ssize_t>(back.size()))
                std::abort();
            benchmark::DoNotOptimize(back.data());
            close(fd);
        });
}

constexpr int64_t kSizes[] = { 100'000, 1'000'000 };

void Sizes(benchmark::internal::Benchmark* b)
{
    for (int64_t blocks : kSizes)
        b->Arg(blocks);
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_Blocks)->Apply(Sizes);
BENCHMARK(BM_PerRecordFloor)->Apply(Sizes);
BENCHMARK(BM_BulkFloor)->Apply(Sizes);

// The console's table, then ours over each floor, per size: medians of the repetitions, or the
// single run when repetitions are turned off.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || run.run_type == Run::RT_Iteration)
                m_times[run.run_name.args][run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [blocks, times] : m_times) {
            auto ours = times.find("BM_Blocks");
            if (ours == times.end())
                continue;
            for (const char* floor : { "BM_PerRecordFloor", "BM_BulkFloor" }) {
                if (auto it = times.find(floor); it != times.end())
                    std::printf(
                        "%s blocks: ours / %s = %.2f\n", blocks.c_str(), floor, ours->second / it->second);
            }
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> m_times; // by block count, then benchmark
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
