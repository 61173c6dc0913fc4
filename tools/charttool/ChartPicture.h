// Charts drawn into pictures: PNG and BMP files of a bitmap, Windows and enhanced metafiles, and
// the contact sheet of every bar kind and 3D solid.
#pragma once

#include <win32/WinTypes.h>

#include <optional>
#include <string>

class DChart;

namespace tools {
class FileReplacement;
}

namespace charttool {

enum class PictureFormat { Png, Bmp, Wmf, Emf };

// The format a file name asks for by its extension (any case); none for another one.
std::optional<PictureFormat> PictureFormatOf(const std::string& path);

// Reads "WxH" (each side 1 to 8192); none for anything else.
std::optional<SIZE> ParsePictureSize(const std::string& text);

// Draws the chart over a picture of `size` from (0, 0); a bar or line chart with its legend along
// the foot when the picture is high enough for the names to be read. The legend's names are
// measured on `measure` when given (a context that measures text as `hdc` draws it), else on hdc.
void DrawChartPicture(DChart& chart, HDC hdc, SIZE size, HDC measure = nullptr);

// Draws the chart into a picture of `size` on white and writes it to the output's temporary
// file. Returns an empty text, or why not.
std::string WriteChartPicture(DChart& chart, SIZE size, PictureFormat format, tools::FileReplacement& output);

// The contact sheet: five columns and four rows of charts of the sample data, each under its
// name: the four 2D kinds standing and lying, and the 3D kind with each of its twelve solids.
constexpr SIZE kContactSheetSize { 1000, 700 };
void DrawContactSheet(HDC hdc);
// The line charts' contact sheet, of the same size: flat lines with signs and areas, curves of
// models 1, 2 and 6, and 3D lines, curves and areas turned by 0, 6 and 12 steps.
void DrawLineContactSheet(HDC hdc);
// The pie contact sheet, of the same size: the four subtypes, flat and tilted pies, a cut
// sector, the step modes, a pie edge-on, percentages with values and a hatched pie.
void DrawPieContactSheet(HDC hdc);
// The high-low contact sheet, of the same size: the four kinds slanted (the oblique view), turned
// (the rotated view, depths shown) and flat.
void DrawHiLoContactSheet(HDC hdc);
// Draws the chart over `rect` through the chart object, as it draws its bitmaps.
void DrawChart(DChart& chart, HDC hdc, const RECT& rect);
// A sheet cleared to white, and cell `index` of its grid of columns x rows, counted along the
// rows: the cell's name drawn at its top, the area under the name returned.
void ClearSheet(HDC hdc);
RECT SheetCell(HDC hdc, int index, SIZE grid, const char* name);
// A cell's name, centred at x from y down.
void DrawCaption(HDC hdc, int x, int y, const char* text);

} // namespace charttool
