// Charts drawn into pictures.
#include "ChartPicture.h"

#include <dib/BmpFile.h>
#include <classlib/Dc.h>
#include <jvchart/Chart.h>
#include <jvchart/LineChart.h>
#include <metagfx32/MetafileBytes.h>
#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Png.h>
#include <pravane/kernel/ByteOrder.h>
#include <tools/FileReasons.h>
#include <tools/FileReplacement.h>
#include <tools/MetafileFrame.h>
#include <tools/PictureCanvas.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace charttool {

namespace {

constexpr int kMaxPictureSide = 8192;
constexpr int kMostLegendHeight = 48;
constexpr int kLeastLegendHeight = 16;
constexpr int kPixelsPerInch = 96; // a metafile's picture units, as the screen's pixels

// The picture as a bitmap file of 24-bit rows, bottom-up.
std::optional<std::vector<std::byte>> BmpFileOf(const tools::PictureCanvas& canvas, SIZE size)
{
    BITMAPINFO bmi {};
    bmi.bmiHeader = { sizeof(BITMAPINFOHEADER), size.cx, size.cy, 1, 24, BI_RGB, 0, 3780, 3780, 0, 0 };
    const uint32_t rowBytes = (static_cast<uint32_t>(size.cx) * 3 + 3) & ~3u;
    bmi.bmiHeader.biSizeImage = rowBytes * static_cast<uint32_t>(size.cy);
    std::vector<std::byte> packed(sizeof(BITMAPINFOHEADER) + bmi.bmiHeader.biSizeImage);
    if (GetDIBits(canvas.Dc(), canvas.Bitmap(), 0, static_cast<UINT>(size.cy),
            packed.data() + sizeof(BITMAPINFOHEADER), &bmi, DIB_RGB_COLORS)
        != size.cy)
        return std::nullopt;
    const BITMAPINFOHEADER& h = bmi.bmiHeader;
    auto* p = reinterpret_cast<uint8_t*>(packed.data());
    kernel::StoreLE<uint32_t>(p, h.biSize);
    kernel::StoreLE<uint32_t>(p + 4, static_cast<uint32_t>(h.biWidth));
    kernel::StoreLE<uint32_t>(p + 8, static_cast<uint32_t>(h.biHeight));
    kernel::StoreLE<uint16_t>(p + 12, h.biPlanes);
    kernel::StoreLE<uint16_t>(p + 14, h.biBitCount);
    kernel::StoreLE<uint32_t>(p + 16, h.biCompression);
    kernel::StoreLE<uint32_t>(p + 20, h.biSizeImage);
    kernel::StoreLE<uint32_t>(p + 24, static_cast<uint32_t>(h.biXPelsPerMeter));
    kernel::StoreLE<uint32_t>(p + 28, static_cast<uint32_t>(h.biYPelsPerMeter));
    return dib::FormatBmpFile(packed);
}

// Maps the picture's units onto any size a reader plays it at (the viewport the player's, or the
// frame's for an enhanced metafile).
void SetMetafileWindow(HDC hdc, SIZE size)
{
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowOrgEx(hdc, 0, 0, nullptr);
    SetWindowExtEx(hdc, size.cx, size.cy, nullptr);
}

// The white ground a bitmap is drawn on, recorded into an enhanced metafile: its bounds, the box of
// all it draws, then cover its frame, so that readers that place the picture by its bounds draw it
// in place. A Windows metafile is placed by its placeable header and keeps no ground.
void RecordWhiteGround(HDC recorder, SIZE size)
{
    const RECT all { 0, 0, size.cx, size.cy };
    FillRect(recorder, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

std::string WriteWindowsMetafile(DChart& chart, SIZE size, tools::FileReplacement& output)
{
    HDC recorder = CreateMetaFileA(nullptr);
    if (!recorder)
        return "no metafile could be made";
    SetMetafileWindow(recorder, size);
    // A Windows metafile's context measures no text, so the legend's names would be left out;
    // a screen context measures them in the picture's units, one a pixel.
    const gdi::GdiObject<HDC> measure(CreateCompatibleDC(nullptr));
    DrawChartPicture(chart, recorder, size, measure.Get());
    HMETAFILE metafile = CloseMetaFile(recorder);
    if (!metafile)
        return "the metafile could not be closed";
    std::vector<uint8_t> records(GetMetaFileBitsEx(metafile, 0, nullptr));
    GetMetaFileBitsEx(metafile, static_cast<UINT>(records.size()), records.data());
    DeleteMetaFile(metafile);
    // A placeable header of the picture at 96 units to the inch, then the records.
    std::string problem;
    const auto header = metagfx::FormatPlaceableHeader(
        { 0, 0, size.cx, size.cy }, kPixelsPerInch, kPixelsPerInch, &problem);
    if (!header)
        return problem;
    std::vector<uint8_t> bytes;
    bytes.reserve(header->size() + records.size());
    bytes.insert(bytes.end(), header->begin(), header->end());
    bytes.insert(bytes.end(), records.begin(), records.end());
    if (!output.Write(bytes))
        return output.Problem();
    return {};
}

std::string WriteEnhancedMetafile(DChart& chart, SIZE size, tools::FileReplacement& output)
{
    // The frame in hundredths of a millimetre, at 96 units per inch.
    const RECT frame { 0, 0, MulDiv(size.cx, 2540, kPixelsPerInch), MulDiv(size.cy, 2540, kPixelsPerInch) };
    // Recorded in memory and written through the replacement, which says why a write failed.
    HDC recorder = CreateEnhMetaFileA(nullptr, nullptr, &frame, "charttool\0chart\0");
    if (!recorder)
        return "no enhanced metafile could be made";
    tools::SetViewportOntoFrame(recorder, frame);
    SetMetafileWindow(recorder, size);
    RecordWhiteGround(recorder, size);
    DrawChartPicture(chart, recorder, size);
    HENHMETAFILE metafile = CloseEnhMetaFile(recorder);
    if (!metafile)
        return "the enhanced metafile could not be closed";
    std::vector<uint8_t> bytes(GetEnhMetaFileBits(metafile, 0, nullptr));
    const bool copied = !bytes.empty()
        && GetEnhMetaFileBits(metafile, static_cast<UINT>(bytes.size()), bytes.data()) == bytes.size();
    DeleteEnhMetaFile(metafile);
    if (!copied)
        return "the enhanced metafile's bytes could not be read";
    if (!output.Write(bytes))
        return output.Problem();
    return {};
}

} // namespace

std::optional<PictureFormat> PictureFormatOf(const std::string& path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return std::nullopt;
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "png")
        return PictureFormat::Png;
    if (extension == "bmp")
        return PictureFormat::Bmp;
    if (extension == "wmf")
        return PictureFormat::Wmf;
    if (extension == "emf")
        return PictureFormat::Emf;
    return std::nullopt;
}

std::optional<SIZE> ParsePictureSize(const std::string& text)
{
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos)
        return std::nullopt;
    int width = 0;
    int height = 0;
    const char* end = text.data() + text.size();
    const auto w = std::from_chars(text.data(), text.data() + x, width);
    const auto h = std::from_chars(text.data() + x + 1, end, height);
    if (w.ec != std::errc() || w.ptr != text.data() + x || h.ec != std::errc() || h.ptr != end)
        return std::nullopt;
    if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide)
        return std::nullopt;
    return SIZE { width, height };
}

void DrawChart(DChart& chart, HDC hdc, const RECT& rect)
{
    CDC dc;
    dc.Attach(hdc);
    chart.DrawG(&dc, CRect(rect));
    dc.Detach();
}

void DrawChartPicture(DChart& chart, HDC hdc, SIZE size, HDC measure)
{
    // The legend's frame is drawn with the pen and brush the context starts with; a metafile
    // records them only once selected, and Inkscape draws nothing for a figure without them.
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    // The legend takes the picture's foot, as high as the host's sample windows give it in a
    // chart of 300, and is left out where its names would be too small to read.
    const int legend = std::min(size.cy / 8, kMostLegendHeight);
    const bool withLegend
        = (chart.m_Type == CT_BAR || chart.m_Type == CT_LINE) && legend >= kLeastLegendHeight;
    const int chartBottom = size.cy - 1 - (withLegend ? legend : 0);
    DrawChart(chart, hdc, { 0, 0, size.cx - 1, chartBottom });
    if (!withLegend)
        return;
    const int margin = size.cx / 20;
    CDC dc;
    dc.Attach(hdc);
    if (measure)
        dc.m_hAttribDC = measure;
    chart.DrawL(&dc, CRect(margin, chartBottom + 1, size.cx - 1 - margin, size.cy - 2), 1);
    dc.Detach();
}

std::string WriteChartPicture(DChart& chart, SIZE size, PictureFormat format, tools::FileReplacement& output)
{
    switch (format) {
    case PictureFormat::Wmf:
        return WriteWindowsMetafile(chart, size, output);
    case PictureFormat::Emf:
        return WriteEnhancedMetafile(chart, size, output);
    case PictureFormat::Png:
    case PictureFormat::Bmp:
        break;
    }
    if (output.TemporaryPath().empty())
        return output.Problem();
    const tools::PictureCanvas canvas(size.cx, size.cy);
    if (!canvas.Dc())
        return "no bitmap of that size could be made";
    DrawChartPicture(chart, canvas.Dc(), size);
    if (format == PictureFormat::Png) {
        SetLastError(ERROR_SUCCESS);
        if (gdi::WriteDCPng(canvas.Dc(), output.TemporaryPath()))
            return {};
        const DWORD why = GetLastError();
        return "the PNG could not be written"
            + (why != ERROR_SUCCESS ? ": " + tools::ErrorCodeReason(why) : std::string());
    }
    const auto bmp = BmpFileOf(canvas, size);
    if (!bmp)
        return "the bitmap could not be read back";
    if (!output.Write(std::span(reinterpret_cast<const uint8_t*>(bmp->data()), bmp->size())))
        return output.Problem();
    return {};
}

void ClearSheet(HDC hdc)
{
    const RECT all { 0, 0, kContactSheetSize.cx, kContactSheetSize.cy };
    FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

RECT SheetCell(HDC hdc, int index, SIZE grid, const char* name)
{
    constexpr int kCaption = 18;
    const int width = kContactSheetSize.cx / grid.cx;
    const int height = kContactSheetSize.cy / grid.cy;
    const int left = index % grid.cx * width;
    const int top = index / grid.cx * height;
    DrawCaption(hdc, left + width / 2, top + 2, name);
    return { left, top + kCaption, left + width - 1, top + height - 1 };
}

void DrawCaption(HDC hdc, int x, int y, const char* text)
{
    gdi::GdiObject<HFONT> font(
        CreateFontA(14, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "Times New Roman"));
    gdi::ScopedSelect selected(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
    SetTextAlign(hdc, TA_CENTER | TA_TOP);
    TextOutA(hdc, x, y, text, static_cast<int>(std::char_traits<char>::length(text)));
}

void DrawContactSheet(HDC hdc)
{
    struct Cell {
        const char* name;
        int kind;
        int horizontal;
        int solid;
    };
    static constexpr Cell kCells[] = {
        { "Stacked", 1101, 0, 0 },
        { "Clustered", 1102, 0, 0 },
        { "Multiple", 1103, 0, 0 },
        { "Percent", 1104, 0, 0 },
        { "3D Bar", 1105, 0, 0 },
        { "Stacked, lying", 1101, 1, 0 },
        { "Clustered, lying", 1102, 1, 0 },
        { "Multiple, lying", 1103, 1, 0 },
        { "Percent, lying", 1104, 1, 0 },
        { "Pyramid", 1105, 0, 1 },
        { "Cylinder", 1105, 0, 2 },
        { "Cone", 1105, 0, 3 },
        { "X Wall", 1105, 0, 4 },
        { "Y Wall", 1105, 0, 5 },
        { "X Wall Top", 1105, 0, 6 },
        { "Y Wall Top", 1105, 0, 7 },
        { "Ribbon", 1105, 0, 8 },
        { "X Ribbon", 1105, 0, 9 },
        { "Bar Ribbon", 1105, 0, 10 },
        { "Top", 1105, 0, 11 },
    };
    ClearSheet(hdc);
    for (int i = 0; i < static_cast<int>(std::size(kCells)); ++i) {
        const Cell& cell = kCells[i];
        const RECT area = SheetCell(hdc, i, { 5, 4 }, cell.name);
        DChart chart;
        chart.m_Data.grtp = cell.kind;
        chart.m_Data.horz = cell.horizontal;
        chart.m_Data.b3dt = cell.solid;
        chart.m_Data.SetData(1, 1, -4); // both signs: category B of series Z2
        chart.UpdateChartData();
        DrawChart(chart, hdc, area);
    }
}

void DrawLineContactSheet(HDC hdc)
{
    struct Cell {
        const char* name;
        int kind;
        int shfx; // 80 turns the box by 0 steps, 50 by 6, 20 by 12
        int shfy;
        int curve;
    };
    static constexpr Cell kCells[] = {
        { "Lines, signs", jvchart::kLine, 50, 0, 0 },
        { "Area", jvchart::kArea, 50, 0, 0 },
        { "Curve 1", jvchart::kLine, 50, 0, 1 },
        { "Curve 2", jvchart::kLine, 50, 0, 2 },
        { "Curve 6", jvchart::kLine, 50, 0, 6 },
        { "3D line, turn 0", jvchart::kLine, 80, 40, 0 },
        { "3D line, turn 6", jvchart::kLine, 50, 40, 0 },
        { "3D line, turn 12", jvchart::kLine, 20, 40, 0 },
        { "3D curve 2, turn 6", jvchart::kLine, 50, 40, 2 },
        { "3D curve 6, turn 12", jvchart::kLine, 20, 70, 6 },
        { "3D area, turn 0", jvchart::kArea, 80, 40, 0 },
        { "3D area, turn 6", jvchart::kArea, 50, 40, 0 },
        { "3D area, turn 12", jvchart::kArea, 20, 40, 0 },
    };
    ClearSheet(hdc);
    for (int i = 0; i < static_cast<int>(std::size(kCells)); ++i) {
        const Cell& cell = kCells[i];
        const RECT area = SheetCell(hdc, i, { 5, 3 }, cell.name);
        DChart chart(CT_LINE);
        chart.m_Data.grtp = cell.kind;
        chart.m_Data.shfx = cell.shfx;
        chart.m_Data.shfy = cell.shfy;
        chart.m_Data.bwdt = 50;
        for (size_t s = 0; s < chart.m_Data.m_Series.size(); ++s) {
            chart.m_Data.m_Series[s].nCurve = cell.curve;
            chart.m_Data.m_Series[s].nSign = static_cast<int>(s) + 1;
        }
        chart.UpdateChartData();
        DrawChart(chart, hdc, area);
    }
}

} // namespace charttool
