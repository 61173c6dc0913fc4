// A library window of 300 x 200 opened on a raster library, laid out ten times, scrolled to the
// last thumbnail and back, then closed: on 1,000 items beside 10. Warm: the thumbnail cache
// already knows the folders and the files (a library shown before); cold: it starts empty each
// time. The large library is to stay within twice the small one's time. The library folders
// are dated an hour back, as libraries on disk are: a folder changed in the last seconds is read
// whole each time it is shown.
#include <zqlib/Library.h>

#include "ThumbCache.h"

#include <pravane/kernel/Modules.h>
#include <pravane/kernel/Paths.h>
#include <windows.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kRasterType = 2;

// A scratch program folder holding libraries "Large" (1,000 items) and "Small" (10), made once.
class Libraries {
public:
    Libraries()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zqlib-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_root = pattern;
        kernel::SetProgramPathForTests(m_root + "/zq");
        const std::string type = m_root + "/Library/" + DLibrary::GetLibType(kRasterType).lpszFolder;
        const std::vector<char> item = MakeItem();
        Fill(type + "/Large", 1000, item);
        Fill(type + "/Small", 10, item);
    }
    ~Libraries()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

private:
    std::vector<char> MakeItem() const
    {
        const std::string picture = m_root + "/picture.bmp";
        DDib dib;
        CFile file;
        if (!dib.CreateBlank(48, 40, 256, 0)
            || !file.Open(picture.c_str(), CFile::modeCreate | CFile::modeWrite))
            std::abort();
        dib.WriteDib(file);
        file.Close();
        DLibDib raster;
        const std::string itemPath = m_root + "/item";
        if (!raster.GetData(picture.c_str()) || !raster.WriteItem(CSize(64, 64), itemPath.c_str()))
            std::abort();
        std::ifstream in(itemPath, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    }

    static void Fill(const std::string& folder, int count, const std::vector<char>& item)
    {
        std::filesystem::create_directories(folder);
        for (int i = 0; i < count; ++i)
            std::ofstream(folder + "/item" + std::to_string(i), std::ios::binary)
                .write(item.data(), static_cast<std::streamsize>(item.size()));
        std::filesystem::last_write_time(
            folder, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    }

    std::string m_root;
};

void BM_LibraryWindow(benchmark::State& state)
{
    static const Libraries libraries;
    const bool large = state.range(0) == 1000;
    const bool cold = state.range(1) != 0;
    HWND host = CreateWindowExA(
        0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    zqlib::ThumbCache::Instance().Clear();
    for (auto _ : state) {
        if (cold)
            zqlib::ThumbCache::Instance().Clear();
        DLibrary window(1);
        window.Create(DLibrary::GetLibType(kRasterType), CRect(0, 0, 300, 200), CWnd::FromHandle(host), 1,
            nullptr, 0, large ? "Large" : "Small");
        DLibThumbList& list = window.GetThumbList();
        list.UpdateWindow();
        for (int i = 0; i < 10; ++i) {
            window.MoveWindow(0, 0, 300, 200 - (i % 2));
            window.GetThumbList().UpdateWindow();
        }
        window.GetThumbList().SetTopIndex(window.GetThumbList().GetCount() - 1);
        window.GetThumbList().UpdateWindow();
        window.GetThumbList().SetTopIndex(0);
        window.GetThumbList().UpdateWindow();
        benchmark::DoNotOptimize(window.GetThumbList().GetCount());
    }
    DestroyWindow(host);
}
BENCHMARK(BM_LibraryWindow)
    ->ArgNames({ "items", "cold" })
    ->Args({ 10, 0 })
    ->Args({ 1000, 0 })
    ->Args({ 10, 1 })
    ->Args({ 1000, 1 })
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
