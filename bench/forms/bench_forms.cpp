// Storing and reading back form field wrappers of mixed kinds (10,000 then 20,000) and one list
// field (4,999 then 9,998 items) in a block file. The run ends with the time of each larger
// input as a ratio of the smaller: linear work keeps it near 2.
#include <jvcgi32/DR_FrmFldPrp.h>
#include <jvcgi32/ListFields.h>

#include <chunkio32/DRIFF.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string ScratchPath()
{
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder ? folder : "/tmp") + "/bench_forms-" + std::to_string(getpid()) + ".riff";
}

// Stores the wrappers in one file and reads them back into new ones.
void StoreAndRead(const std::vector<std::unique_ptr<DR_FrmFldPrp>>& wrappers, const std::string& path)
{
    BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_CREATE | MMIO_READWRITE);
    DRIFF out { 0, file };
    out.OpenNewBlock("FORM", MMIO_CREATERIFF);
    for (const auto& w : wrappers) {
        out.OpenNewBlock("FLD", MMIO_CREATELIST);
        w->Save(out, 0);
        out.CloseBlock();
    }
    out.CloseBlock();
    BIO_CloseFile(file);

    file = BIO_OpenFile(path.c_str(), MMIO_READ);
    DRIFF in { 0, file };
    DWORD id = 0, size = 0;
    std::vector<std::unique_ptr<DR_FrmFldPrp>> read;
    in.FindBlock("FORM", &size);
    for (DWORD found = in.EnterIntoBlock(&id, &size); found == BIO_LIST; found = in.NextBlock(&id, &size)) {
        read.push_back(std::make_unique<DR_FrmFldPrp>());
        read.back()->Open(in);
    }
    in.ExitFromBlock();
    in.ExitFromBlock();
    DR_ObjReg::ForgetDocument(file);
    BIO_CloseFile(file);
    benchmark::DoNotOptimize(read.data());
}

void BM_MixedWrappers(benchmark::State& state)
{
    const std::string path = ScratchPath();
    std::vector<std::unique_ptr<DR_FrmFldPrp>> wrappers;
    for (int64_t i = 0; i < state.range(0); ++i)
        wrappers.push_back(std::make_unique<DR_FrmFldPrp>(static_cast<R_FFType>(i % 9)));
    for (auto _ : state)
        StoreAndRead(wrappers, path);
    std::remove(path.c_str());
}

void BM_ListItems(benchmark::State& state)
{
    const std::string path = ScratchPath();
    std::vector<std::unique_ptr<DR_FrmFldPrp>> wrappers;
    wrappers.push_back(std::make_unique<DR_FrmFldPrp>(R_FF_LISTBOX));
    DR_FrmFldPrp& list = *wrappers.back();
    for (int i = 0; i < state.range(0); ++i) {
        const CString text(std::to_string(i).c_str());
        list.SetValue(text, i);
        list.SetLabel(text, i);
        list.SetItemState(R_ITEM_UNSELECTED, i);
    }
    for (auto _ : state)
        StoreAndRead(wrappers, path);
    std::remove(path.c_str());
}

BENCHMARK(BM_MixedWrappers)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListItems)->Arg(4999)->Arg(9998)->Unit(benchmark::kMillisecond);

// Prints, after the table, each benchmark's larger time over its smaller one.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            m_times[name.substr(0, name.find('/'))].push_back(run.GetAdjustedRealTime());
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [name, times] : m_times)
            if (times.size() == 2 && times[0] > 0)
                std::printf(
                    "%s: twice the input takes %.2f times as long\n", name.c_str(), times[1] / times[0]);
    }

private:
    std::map<std::string, std::vector<double>> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
