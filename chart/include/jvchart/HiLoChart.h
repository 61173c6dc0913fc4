// HiLoChart: the engine of high-low-close charts, with its settings record. Each series is one
// bar whose first four categories give its High, Low, Close and Depth; bars stand as solids in
// an oblique or rotated box with grid lines and labels.
#pragma once

#include <jvchart/ChartEngine.h>
#include <jvchart/HiLoRecord.h>

#include <pravane/gdi/Guards.h>

#include <memory>
#include <vector>

class JVCHART_API HiLoChart : public ChartEngine {
public:
    // Data faults FindMaxAndMin reports.
    static constexpr int kNegativeValue = 2;
    static constexpr int kCloseOutside = 4;
    static constexpr int kHighBelowLow = 8;
    static constexpr int kValueOutOfRange = 0x10;

    // A record of all zeros.
    HiLoChart();
    ~HiLoChart();

    // Draws the chart into the rectangle. Faulty data is reported once per change of the data
    // and draws nothing, as do a chart without series and one whose blocks could not be had.
    void DrawGraph(HDC hdc, int left, int top, int right, int bottom);
    void DrawHiLoChart(HDC hdc, RECT rect);

    // Logical y of a value, from the rectangle's top.
    int GtoLY(float value) const;
    // A chart point (x, y from the rectangle's top-left, z in depth units from the back wall) on
    // the device context: oblique, rotated, or as it is when both view angles are 0.
    POINT TransformPoint(float x, float y, float z) const;

    // Checks the four rows of every bar and finds the largest High plus 0.5, the smallest Low
    // and the largest Depth; returns the fault bits above.
    int FindMaxAndMin(float* max, float* min, float* depth);
    // Shows one message per fault of the bits, in the order out of range, negative, High below
    // Low, Close outside; 0 when any was shown, else 1.
    int HiLoErrors(int bits);

    // The three label fonts (which: 1 bars, 2 values, 3 depths; size 0 to 3, 0 none).
    void HiLoSetTheFonts(HDC hdc, RECT rect);
    void HiLoSetFont(HDC hdc, RECT rect, int which, int size);
    void HiLoDeleteFonts();

    // The box with its grid lines, the floor seen from below, the labels, and the labels again
    // over white strips (meaningful only while a drawing's layout and fonts are in place).
    void DrawGrid(HDC hdc);
    void DrawGridPart2(HDC hdc);
    void DrawGridLables(HDC hdc);
    void ReDrawLables(HDC hdc);

    // One bar solid and its faces, its shadow, the flat bar, and the ribbon from the previous
    // bar's close (kind 3). x is the bar's logical x, index its 0-based number.
    void DrawBar(HDC hdc, int x, int index);
    void DrawBarFront(HDC hdc, int x, int index);
    void DrawBarSide(HDC hdc, int x, int index);
    void DrawBarTop(HDC hdc, int x, int index);
    void DrawBarTopCL(HDC hdc, int x, int index);
    void DrawBarTopCR(HDC hdc, int x, int index);
    void DrawBarBottom(HDC hdc, int x, int index);
    void DrawBarBottomCL(HDC hdc, int x, int index);
    void DrawBarBottomCR(HDC hdc, int x, int index);
    void DrawBarShadow(HDC hdc, int x, int index);
    void DrawBarSimple(HDC hdc, int x, int index);
    void DrawBarLine(HDC hdc, int x, int index);

    // The depth bar `index` of the current drawing stands out from the back wall, in depth units.
    float DepthOf(int index) const;

    float m_fScaleY = 0;
    float m_fDepthScale = 0;
    float m_fPlotHeight = 0;
    float m_fBaseY = 0;
    float m_fMargin = 0;
    // Brushes and pens hold handles only while a drawing runs; a null brush is the hollow one.
    gdi::GdiObject<HBRUSH> m_brFace1, m_brSide1, m_brTop1;
    gdi::GdiObject<HBRUSH> m_brFace2, m_brSide2, m_brTop2;
    gdi::GdiObject<HBRUSH> m_brBack, m_brFloor, m_brShadow;
    gdi::GdiObject<HPEN> m_penBar1, m_penBar2;
    float m_fSinTurn = 0, m_fCosTurn = 1;
    float m_fSinTilt = 0, m_fCosTilt = 1;
    int m_nBars = 0;
    std::unique_ptr<HILOSTRUCT> m_pRecord;
    // High, Low, Close and Depth rows of the current drawing, each m_nBars long.
    double* m_pRows[4] = {};

private:
    // The drawing's own state: its rectangle (each engine its own, so drawings of two charts
    // never meet), fonts, whether depths are shown, and the working rows.
    RECT m_rcDraw {};
    gdi::GdiObject<HFONT> m_fonts[3];
    bool m_showDepth = false;
    std::vector<double> m_rows;

    void FillRows();
    void FreeRows();
    // The objects, scales, box, bars and labels of a drawing whose data passed the check.
    void DrawPrepared(HDC hdc, RECT rect);
    void Layout(RECT rect);
    void MakeObjects();
    void ReleaseObjects();
    void DrawBars(HDC hdc);
};
