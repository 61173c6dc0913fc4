// ChartEngine: the data every chart engine keeps and its accessors. Engines never read the
// model: the chart object copies it into this engine data (values, labels, colours, series
// records and settings), and the engines, which the host may also drive without a chart object,
// draw from it. Series and categories count from 1 here.
#pragma once

#include <jvchart/ChartTypes.h>
#include <jvchart/Export.h>

#include <win32/WinTypes.h>

#include <functional>
#include <limits>
#include <memory>

// The sizes of the table and the blocks that hold it and its labels.
struct CHARTSIZE {
    HGLOBAL hValues; // nCols x nRows doubles, series after series: (s - 1) x nRows + (c - 1)
    int nCols; // series
    int nRows; // categories
    HGLOBAL hRowLabels; // nRows slots of 26 bytes
    HGLOBAL hColLabels; // nCols slots of 26 bytes
};

// The settings an engine draws with, named after the model settings they carry.
struct CHARTSETTINGS {
    int shfx;
    int shfy;
    int bwdt;
    COLORREF crBackground; // a top byte of 0xFF means a transparent background
    int grtp;
    int nPieLayout; // pie subtype the pie engine laid out last
    int nMultiCount; // series count kept while a multiple bar chart draws its sub-charts
    int tgrk;
    HGLOBAL hColors; // nCols COLORREFs
    // The bar engine's 3D projection, recomputed by every drawing: turn and tilt factors, the
    // strength of the height perspective and sin 60 degrees, then the device origin and the
    // device vectors of the whole x, z and y axes.
    float fx;
    float fy;
    float q;
    float c60;
    int Ox;
    int Oy;
    int Xx;
    int Xy;
    int Zx;
    int Zy;
    int Yx;
    int Yy;
    int b3dt;
    int horz;
    int simm;
    int serf;
    int vy1f;
    int vy2f;
    int tgrx;
    int tgy2;
    int xmnr;
    int y1mn;
    int y2mn;
    int xtic;
    int y1tc;
    int y2tc;
    // Axis step, minimum and maximum, in the model's order.
    int xbst;
    double xfst;
    int y1bs;
    double y1fs;
    int y2bs;
    double y2fs;
    int xbmi;
    double xfmi;
    int y1bi;
    double y1fi;
    int y2bi;
    double y2fi;
    int xbmx;
    double xfmx;
    int y1bx;
    double y1fx;
    int y2bx;
    double y2fx;
};

class JVCHART_API ChartEngine {
public:
    // Four series over four categories of sample values, blank labels, the engine's own
    // default settings.
    ChartEngine();
    ~ChartEngine();
    ChartEngine(const ChartEngine&) = delete;
    // Takes copies of the other engine's settings, sizes and blocks; the two never share one.
    ChartEngine& operator=(const ChartEngine& other);

    // The five blocks for the current nCols and nRows, zero-filled, in place of any held. 0 after the "Not
    // enough memory" box when one cannot be had (counts beyond the chart limits included); the engine then
    // holds no blocks.
    int AllocBlocks();
    void FreeBlocks();

    // A stored 0 reads as 0.001, and so does a value that cannot be read.
    double GetValue(int series, int category) const;
    void SetValue(int series, int category, double value);
    // Every value through one lock of its block, `valueOf(series, category)` counting from 1: a
    // large chart has thousands.
    void SetValues(const std::function<double(int series, int category)>& valueOf);
    COLORREF GetColor(int series) const;
    void SetColor(int series, COLORREF color);
    // Every series' colour through one lock of its block, `colorOf(series)` counting from 1.
    void SetColors(const std::function<COLORREF(int series)>& colorOf);
    // Copy a slot into `out`, which holds at least 26 bytes; a slot that does not exist gives "".
    void GetCategoryLabel(int category, char* out) const;
    void GetSeriesLabel(int series, char* out) const;
    // Keep at most 25 characters of the text, always NUL-terminated.
    void SetCategoryLabel(int category, const char* text);
    void SetSeriesLabel(int series, const char* text);

    std::unique_ptr<CHARTSETTINGS> m_pSettings;
    std::unique_ptr<CHARTSIZE> m_pSize;
    HGLOBAL m_hSeries; // nCols DATASERIES records
    int m_bMetafile; // the current drawing records a metafile
    HDC m_hDC; // device context of the current drawing
    HDC m_hAttribDC; // attribute context handed over before a bar or line chart draws
    // A drawing has told the user its data cannot be drawn; cleared by every change of the data,
    // so the message comes once per change and not at every repaint.
    int m_bDataFaultShown;
};

namespace jvchart {

// The counts a chart may have: enough for any table a person edits, small enough that every
// block size stays far inside 32 bits.
inline constexpr int kMaxChartCount = 10000;
inline constexpr long long kMaxChartValues = 1000000;
// A missing cell of a line or high-low chart's table: the largest finite double.
inline constexpr double kMissingValue = std::numeric_limits<double>::max();

constexpr bool ChartCountsFit(long long rows, long long cols)
{
    return rows >= 0 && cols >= 0 && rows <= kMaxChartCount && cols <= kMaxChartCount
        && rows * cols <= kMaxChartValues;
}

} // namespace jvchart
