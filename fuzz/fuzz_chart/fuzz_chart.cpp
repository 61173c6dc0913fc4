// Reads arbitrary bytes as a stored chart, in both forms: as a block document whose first RIFF
// form holds the chart, and as an archive. A chart that opens is saved and must open again
// with the same counts (and a pie chart with the same pies); a line, pie or high-low chart that
// opens is drawn into a small bitmap and a Windows metafile.
#include <jvchart/Chart.h>
#include <jvchart/HiLoChart.h>
#include <jvchart/LineChart.h>

#include <chunkio32/DRIFF.h>
#include <classlib/Archive.h>
#include <classlib/Exceptions.h>
#include <classlib/MemFile.h>

#include <FuzzInput.h>
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Opens the chart at the level of the document's first RIFF form; false when none opens.
bool OpenDocument(const std::string& path, DChart& chart)
{
    BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_READ);
    if (!file)
        return false;
    DRIFF riff { 0, file };
    DWORD id = 0;
    DWORD size = 0;
    const bool opened = riff.EnterIntoBlock(&id, &size) == BIO_RIFF && chart.Open(riff) != 0;
    riff.ExitFromBlock();
    BIO_CloseFile(file);
    return opened;
}

bool SaveDocument(const std::string& path, DChart& chart)
{
    BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_CREATE | MMIO_READWRITE);
    if (!file)
        return false;
    DRIFF riff { 0, file };
    bool saved = riff.OpenNewBlock("CHRT", MMIO_CREATERIFF) == 0 && chart.Save(riff, 0) != 0;
    saved = riff.CloseBlock() == 0 && saved;
    return BIO_CloseFile(file) == 0 && saved;
}

void LoadArchive(const uint8_t* data, size_t size)
{
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    DChart chart;
    try {
        CArchive ar(&file, CArchive::load);
        chart.Serialize(ar);
    } catch (CException* e) {
        e->Delete();
    }
}

// Draws line charts, whose drawing reads every stored series record and setting, where a
// person would see them: on a bitmap and into a metafile.
void DrawLineChart(DChart& chart)
{
    if (chart.m_Type != CT_LINE || !chart.m_pLine)
        return;
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(memory, 48, 36);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    chart.m_pLine->DrawGraph(memory, 0, 0, 47, 35);
    chart.m_pLine->DrawLegend(memory, 0, 0, 47, 35, 1);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    HDC recorder = CreateMetaFileA(nullptr);
    chart.m_pLine->DrawGraph(recorder, 0, 0, 200, 150);
    DeleteMetaFile(CloseMetaFile(recorder));
}

// Pie charts likewise, their stored pies and sectors laid over the current data.
void DrawPieChart(DChart& chart)
{
    if (chart.m_Type != CT_PIE || !chart.m_pPie)
        return;
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(memory, 64, 48);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    chart.m_pPie->DrawGraph(memory, 0, 0, 63, 47);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    HDC recorder = CreateMetaFileA(nullptr);
    chart.m_pPie->DrawGraph(recorder, 0, 0, 640, 480);
    DeleteMetaFile(CloseMetaFile(recorder));
}

// High-low charts likewise, with the stored record's view flags and whatever it holds besides.
void DrawHighLowChart(DChart& chart)
{
    if (chart.m_Type != CT_HILO || !chart.m_pHiLo)
        return;
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(memory, 64, 48);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    chart.m_pHiLo->DrawGraph(memory, 0, 0, 63, 47);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    HDC recorder = CreateMetaFileA(nullptr);
    chart.m_pHiLo->DrawGraph(recorder, 0, 0, 400, 300);
    DeleteMetaFile(CloseMetaFile(recorder));
}

int PieCount(const DChart& chart)
{
    int count = 0;
    if (chart.m_pPie)
        for (const PIESTRUCT* pie = PieChart::Pie(chart.m_pPie->m_Data.hPieList); pie;
             pie = PieChart::Pie(pie->hNextPie))
            ++count;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LoadArchive(data, size);

    fuzz::ScratchFolder folder("chart");
    const std::string input = folder.Path() + "/in.riff";
    if (!fuzz::WriteWholeFile(input, { data, size }))
        return 0;
    DChart chart;
    if (!OpenDocument(input, chart))
        return 0;
    DrawLineChart(chart);
    DrawPieChart(chart);
    DrawHighLowChart(chart);
    const std::string output = folder.Path() + "/out.riff";
    if (!SaveDocument(output, chart))
        std::abort();
    DChart again;
    if (!OpenDocument(output, again) || PieCount(again) != PieCount(chart)
        || again.m_Data.rows != chart.m_Data.rows || again.m_Data.cols != chart.m_Data.cols
        || std::memcmp(again.m_Data.m_Values.data(), chart.m_Data.m_Values.data(),
               chart.m_Data.m_Values.size() * sizeof(double))
            != 0)
        std::abort();
    return 0;
}
