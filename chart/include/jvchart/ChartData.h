// ChartData: the editable and stored description of one chart. It draws nothing: the chart
// object pushes it into the engine of its type, the properties dialog edits a copy of it, and
// storage writes and reads it. Rows are categories, columns are series; both count from 0 here.
#pragma once

#include <jvchart/ChartTypes.h>
#include <jvchart/Export.h>
#include <jvchart/HiLoRecord.h>
#include <jvchart/PieRecords.h>
#include <zqcolor/ColorItem.h>

#include <classlib/String.h>

#include <vector>

class JVCHART_API ChartData {
public:
    // The default model: four series "Z1".."Z4" in red, green, blue and yellow over four
    // categories "A".."D" holding the sample table.
    ChartData();
    ChartData(const ChartData& other);
    ~ChartData();
    // Copies every member; the target's table and series records come out sized to its rows and
    // columns even when the source's arrays are out of step with its counts.
    ChartData& operator=(const ChartData& other);

    // Sizes the value table to rows x cols elements without moving the values or changing the
    // counts; the caller keeps `rows`, `cols` and the other arrays in step.
    void ResizeData(int rows, int cols);
    // The value at row x `cols` + col. A place outside the table is not written and reads 0.
    void SetData(int row, int col, double value);
    double GetData(int row, int col) const;

    // The colour of a series: its item, or a default item when the list has none for it (the
    // data page of a high-low chart leaves the list out of step with the series).
    DColorItem SeriesColor(int col) const;

    DCHARTTYPE type;
    int cols;
    int rows;
    std::vector<CString> m_RowLabels;
    std::vector<CString> m_ColLabels;
    std::vector<double> m_Values;
    std::vector<DColorItem> m_Colors;
    std::vector<DATASERIES> m_Series;
    tagDATALIST m_PieSettings;
    HILOSTRUCT m_HiLoSettings;
    int m_nPies;
    int m_nSectors;
    std::vector<PIESTRUCT> m_Pies;
    std::vector<SECTORSTRUCT> m_Sectors;
    int shfx; // horizontal 3D shift 0..100
    int shfy; // vertical 3D shift 0..100
    int bwdt; // bar width 0..100
    DColorItem m_Background;
    int grtp; // subtype code, by type
    int tgrk; // grid styles: 0 None, 1 Dotted, 2 Dashed, 3 Solid
    int tgrx;
    int tgy2;
    int b3dt; // 3D bar solid 0..11
    int serf; // label sizes: 0 None, 1 Small, 2 Medium, 3 Large
    int vy1f;
    int vy2f;
    int horz;
    int simm;
    int xmnr; // minor ticks between major ticks 0..100
    int y1mn;
    int y2mn;
    int xtic; // tick marks on (1) or off (0)
    int y1tc;
    int y2tc;
    // Axis step, minimum and maximum: a flag (0 the engine's own choice) and the value.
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

namespace jvchart {

// The nine axis pairs in their one order (step X, Y1, Y2, minimum X, Y1, Y2, maximum X, Y1, Y2)
// with the block names that store them.
struct AxisPairMember {
    const char* flagName;
    const char* valueName;
    int ChartData::*flag;
    double ChartData::*value;
};
inline constexpr AxisPairMember kAxisPairs[9] = {
    { "xbst", "xfst", &ChartData::xbst, &ChartData::xfst },
    { "y1bs", "y1fs", &ChartData::y1bs, &ChartData::y1fs },
    { "y2bs", "y2fs", &ChartData::y2bs, &ChartData::y2fs },
    { "xbmi", "xfmi", &ChartData::xbmi, &ChartData::xfmi },
    { "y1bi", "y1fi", &ChartData::y1bi, &ChartData::y1fi },
    { "y2bi", "y2fi", &ChartData::y2bi, &ChartData::y2fi },
    { "xbmx", "xfmx", &ChartData::xbmx, &ChartData::xfmx },
    { "y1bx", "y1fx", &ChartData::y1bx, &ChartData::y1fx },
    { "y2bx", "y2fx", &ChartData::y2bx, &ChartData::y2fx },
};

} // namespace jvchart
