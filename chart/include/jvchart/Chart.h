// DChart: the chart object the host embeds. It owns a model and the one engine of its current
// type, and UpdateChartData is the one place that copies the model into that engine.
#pragma once

#include <jvchart/BarChart.h>
#include <jvchart/ChartData.h>
#include <jvchart/Export.h>
#include <jvchart/HiLoChart.h>
#include <jvchart/LineChart.h>
#include <jvchart/PieChart.h>

#include <classlib/Geometry.h>
#include <win32/WinTypes.h>

#include <memory>

class CArchive;
class CBitmap;
class CDC;
class CWnd;
class DRIFF;

class JVCHART_API DChart {
public:
    // The sample model as a clustered bar chart.
    DChart();
    // A copy of the model with the engine of its type; the subtype stays as the model has it.
    // A null model counts as the default one.
    explicit DChart(const ChartData* data);
    // The default model as a chart of that type, with the type's first subtype.
    explicit DChart(DCHARTTYPE type);
    ~DChart();
    DChart(const DChart&) = delete;
    // Copies the host's fields and the model; the target builds an engine of its own.
    DChart& operator=(const DChart& other);

    // Replaces the engine by one of the type and shows the model in it; nothing for the current
    // type or for a value that names no type.
    void SetChart(DCHARTTYPE type);
    // Copies the model into the engine of the model's type.
    void UpdateChartData();
    // 1 when the model holds no values.
    int IsEmpty() const;

    // Draws the chart into the rectangle of the device context with the engine of its type.
    void DrawG(CDC* pDC, CRect rect);
    // Draws the legend of a bar or line chart into the rectangle, its font fitted by the rectangle's
    // height when `fitByHeight` is non-zero, else by a column's width; other types draw none.
    void DrawL(CDC* pDC, CRect rect, int fitByHeight);
    // A new bitmap of cx x cy pixels, compatible with the window's client area (the screen's for
    // a null window), holding the chart on white; the caller deletes it. Null when no bitmap of
    // that size can be made.
    CBitmap* GetChartBitmap(CWnd* pWnd, int cx, int cy);

    // The block form at the current level of the host's block file; with `settingsOnly` the
    // table is left out. Save returns 0 at the first block that could not be written. Open
    // returns 0 and keeps the chart as it was when the stored counts or type are out of range.
    int Save(DRIFF& riff, int settingsOnly);
    int Open(DRIFF& riff);
    // The archive form. A chart whose counts or type are out of range is refused with an
    // archive exception and the chart is kept as it was; archive and file exceptions pass to
    // the caller.
    void Serialize(CArchive& ar);

    // The engine of the current type.
    ChartEngine& Engine();

    // Lets the user edit the chart in its properties dialog, opened on tab 0 Type, 1 Style or
    // 2 Colors && Data. 1 when the user pressed OK and the chart took the edits with its pie
    // and high-low settings; 0 after Cancel, the chart untouched.
    int EditProp(int nStartTab);

    // Pie records between the model and a pie engine, and from engine to engine. The model's
    // copies carry no handles; an engine rebuilds its list from its own data and lays the
    // model's records over it in list order.
    static void CDtoPie(ChartData* data, PieChart* chart);
    static void PietoCD(ChartData* data, PieChart* chart);
    static void PietoPie(PieChart* to, PieChart* from);

    RECT m_rcHost; // the host's own
    int m_nHost; // the host's own
    ChartData m_Data;
    int m_bInit;
    std::unique_ptr<BarChart> m_pBar;
    std::unique_ptr<LineChart> m_pLine;
    std::unique_ptr<PieChart> m_pPie;
    std::unique_ptr<HiLoChart> m_pHiLo;
    DCHARTTYPE m_Type;

private:
    void CreateEngine(DCHARTTYPE type);
};
