// The chart type, the subtype codes and the per-series record that the model and the line engine
// share.
#pragma once

#include <win32/WinTypes.h>

#include <cstddef>
#include <cstdint>

enum DCHARTTYPE : int32_t {
    CT_BAR = 0,
    CT_LINE = 1,
    CT_PIE = 2,
    CT_HILO = 3,
};

namespace jvchart {

inline constexpr int kChartTypeCount = 4;

// Subtype codes (`grtp`) of bar charts.
inline constexpr int kStackedBar = 1101;
inline constexpr int kClusteredBar = 1102;
inline constexpr int kMultipleBar = 1103;
inline constexpr int kPercentBar = 1104;
inline constexpr int k3DBar = 1105;

// Subtype codes of line, pie and high-low charts.
inline constexpr int kLine = 0;
inline constexpr int kArea = 2;
inline constexpr int kPiePie = 1;
inline constexpr int kPieBar = 2;
inline constexpr int kMultiplePie = 3;
inline constexpr int kComplexPie = 4;
inline constexpr int kHiLoNormal = 0;
inline constexpr int kHiLoLines = 3;

// 3D bar solids (`b3dt`, with subtype 1105).
enum class BarSolid : int {
    Bar = 0,
    Pyramid,
    Cylinder,
    Cone,
    XWall,
    YWall,
    XWallTop,
    YWallTop,
    Ribbon,
    XRibbon,
    BarRibbon,
    Top,
};
inline constexpr int kBarSolidCount = 12;

// Labels are kept in 26-byte slots: at most 25 characters and their NUL.
inline constexpr int kLabelSlot = 26;
inline constexpr int kMaxLabelLength = kLabelSlot - 1;

// The subtype a new chart object of that type starts with.
constexpr int DefaultSubtype(DCHARTTYPE type)
{
    switch (type) {
    case CT_BAR:
        return kClusteredBar;
    case CT_PIE:
        return kMultiplePie;
    default:
        return 0;
    }
}

// Whether a subtype code belongs to the type.
constexpr bool SubtypeBelongs(int type, int grtp)
{
    switch (type) {
    case CT_BAR:
        return grtp >= kStackedBar && grtp <= k3DBar;
    case CT_PIE:
        return grtp >= kPiePie && grtp <= kComplexPie;
    case CT_LINE: // line, line on Y2, area, area on Y2
    case CT_HILO:
        return grtp >= 0 && grtp <= 3;
    default:
        return false;
    }
}

} // namespace jvchart

// One data series. In the model only the fields marked stored mean anything; the line engine
// fills the working ones in its own copy each time it draws.
struct DATASERIES {
    int32_t nSeries; // working: series number from 1
    int32_t nFirst; // working: first category taken for x
    int32_t nLast; // working: last category taken for x
    double xFirst;
    double xLast;
    double yMin;
    double yMax;
    double yMinCurve;
    double yMaxCurve;
    double dSlope;
    int32_t nPoints;
    int32_t nCoef;
    int32_t nCurve; // stored: 0 Line, 2 Curve, 1 and 3..6 least-squares models
    double dCoef[12];
    int32_t nFitResult; // stored: 1 in a new record
    int32_t nFitAxis; // stored: 1 Y1, 2 Y2
    int32_t nLineWidth; // stored: 0 None .. 3 Thick
    int32_t nSign; // stored: 0 None .. 7 Arrow
    int32_t bFat; // stored
    int32_t bTall; // stored
    COLORREF crColor; // working: taken from the engine's colour block
};
static_assert(sizeof(DATASERIES) == 216);
static_assert(offsetof(DATASERIES, xFirst) == 16);
static_assert(offsetof(DATASERIES, nCurve) == 80);
static_assert(offsetof(DATASERIES, dCoef) == 88);
static_assert(offsetof(DATASERIES, nFitResult) == 184);
static_assert(offsetof(DATASERIES, crColor) == 208);

namespace jvchart {

// A new series record of the model.
constexpr DATASERIES NewSeriesRecord()
{
    DATASERIES series {};
    series.nCurve = 0;
    series.nFitResult = 1;
    series.nFitAxis = 1;
    series.nLineWidth = 2;
    series.nSign = 1;
    return series;
}

} // namespace jvchart
