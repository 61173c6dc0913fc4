// What one drawing of a bar chart works from: the device context, the engine data, and the
// settings as that drawing reads them (depth shifts centred on 0 for the two-dimensional kinds,
// the series a multiple bar chart's sub-chart shows).
#pragma once

#include <jvchart/BarChart.h>

#include <win32/WinTypes.h>

#include <string>

namespace jvchart {

enum class BarDirection;

class BarFrame {
public:
    BarFrame(BarChart& chart, HDC hdc);

    BarChart& Chart() const { return m_chart; }
    const CHARTSETTINGS& Settings() const { return *m_chart.m_pSettings; }
    HDC Dc() const { return m_hdc; }
    bool Metafile() const { return m_metafile; }
    int Kind() const { return Settings().grtp; }
    bool Is3D() const;
    bool IsPercent() const;
    bool IsClustered() const;
    bool IsMultiple() const;
    BarDirection Direction() const;

    // The depth shifts of this drawing: from −50 to 50 for the two-dimensional kinds (0 is no
    // depth), halved downward for a multiple chart; 0 to 100 for a 3D chart.
    int ShiftX() const { return m_shiftX; }
    int ShiftY() const { return m_shiftY; }

    // The series count the drawing divides by and the series it draws: all of them, or for one
    // sub-chart of a multiple chart only series `index`, counted as if it were the last.
    int SeriesCount() const { return m_seriesCount; }
    int FirstSeries() const { return m_firstSeries; }
    void ShowOnlySeries(int index);
    int Categories() const;

    // A value as the bar engine draws it: a stored 0 reads as 0.001, and a value that is not
    // a number or beyond ±1e300 is held inside the range the scale can round.
    double Value(int series, int category) const;
    // The sums of a category's stored values at or above 0 and below 0.
    struct Sums {
        double negative = 0;
        double positive = 0;
    };
    Sums CategorySums(int category) const;

    std::string CategoryLabel(int category) const;
    std::string SeriesLabel(int series) const;
    COLORREF SeriesColor(int series) const { return m_chart.GetColor(series); }
    bool TransparentBackground() const { return (Settings().crBackground >> 24) == 0xFF; }

private:
    BarChart& m_chart;
    HDC m_hdc;
    bool m_metafile;
    int m_shiftX;
    int m_shiftY;
    int m_seriesCount;
    int m_firstSeries = 1;
};

// Keeps the cursor of the drawing's caller and shows the wait cursor meanwhile.
class WaitCursor {
public:
    WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    ~WaitCursor();

private:
    HCURSOR m_previous;
};

// Settings that index tables, held inside their ranges.
int LabelSizeCode(int size);
int GridStyleCode(int style);

} // namespace jvchart
