// The high-low engine's driver: the working rows, the layout in float, the data check and its
// messages, the two projections and the label fonts.
#include <jvchart/HiLoChart.h>

#include "bar/BarFrame.h"
#include "ChartIds.h"
#include "HiLoShapes.h"
#include "base/LibraryModule.h"

#include <jvchart/ChartHelpers.h>

#include <classlib/WinApp.h>
#include <jv32/Drawing.h>
#include <pravane/gdi/Rects.h>
#include <pravane/kernel/ExportBoundary.h>
#include <pravane/kernel/Guards.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Draws a high-low chart from a shared block of values, refusing data whose numbers contradict
// each other. DrawGraph puts the rectangle in order and hands it to DrawHiLoChart, which copies
// the values into working rows, lays the chart out in float, checks the rows and goes on to
// DrawPrepared if they pass. DrawPrepared fixes the scales and sines that GtoLY and TransformPoint
// read, so those two give meaningful results only from then on. The row pointers point into m_rows
// and live from FillRows to FreeRows.
constexpr int kAllFaults = HiLoChart::kValueOutOfRange | HiLoChart::kNegativeValue | HiLoChart::kHighBelowLow
    | HiLoChart::kCloseOutside;
// The limit itself passes: 1000000 is accepted and anything above it is a fault.
constexpr double kLargestHiLoValue = 1000000;
// Stands in for the depth range when no depths are shown; it must not be 0, because DrawPrepared
// divides by it.
constexpr float kDepthRangeHidden = 18;
// Two sides at opposite limits are 2^29 apart, which still fits an int.
constexpr int kLargestSide = 1 << 28;

// Takes 40 from each channel and stops at 0, where a plain cast would wrap to a bright value:
// RGB(200, 30, 0) becomes RGB(160, 0, 0).
COLORREF Darker(COLORREF color)
{
    auto less = [](BYTE channel) { return static_cast<BYTE>(std::max(channel - 40, 0)); };
    return RGB(less(GetRValue(color)), less(GetGValue(color)), less(GetBValue(color)));
}

gdi::GdiObject<HBRUSH> SolidBrush(COLORREF color)
{
    return gdi::GdiObject<HBRUSH>(CreateSolidBrush(color));
}

} // namespace

namespace jvchart {

int HiLoCoordinate(float value)
{
    // NaN has to go first: clamp would hand it back unchanged, and converting it to int is
    // undefined. Infinities need no test, since clamp brings them to the limits.
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, -kMaxHiLoCoordinate, kMaxHiLoCoordinate));
}

} // namespace jvchart

HiLoChart::HiLoChart()
    : m_pRecord(std::make_unique<HILOSTRUCT>())
{
}

HiLoChart::~HiLoChart() = default;

void HiLoChart::DrawGraph(HDC hdc, int left, int top, int right, int bottom)
{
    kernel::ExportBoundary([&] {
        const jvchart::WaitCursor wait;
        m_hDC = hdc;
        m_bMetafile = IsMetafileDC(hdc) ? 1 : 0;
        // Sides in order and within a range whose widths and halves cannot overflow.
        auto held = [](int v) { return std::clamp(v, -kLargestSide, kLargestSide); };
        RECT rect { held(std::min(left, right)), held(std::min(top, bottom)), held(std::max(left, right)),
            held(std::max(top, bottom)) };
        DrawHiLoChart(hdc, rect);
    });
}

// Once the rows are filled, both ways out free them again: the early return on bad data and the
// normal end.
void HiLoChart::DrawHiLoChart(HDC hdc, RECT rect)
{
    // TransformPoint adds this rectangle's origin back to its results, so it is stored before
    // anything is projected.
    m_rcDraw = rect;
    m_nBars = m_pSize->nCols;
    if (m_nBars <= 0)
        return; // no series: nothing to stand in the box
    if (!m_pSize->hValues) {
        // The flag is shared with the data check below, so one message of either kind silences the
        // other until the flag is cleared.
        if (!m_bDataFaultShown) {
            m_bDataFaultShown = 1;
            MessageBoxA(nullptr, jvchart::g_module.String(IDS_CHART_NO_MEMORY),
                jvchart::g_module.String(IDS_CHART_ERROR), MB_OK);
        }
        return;
    }
    FillRows();
    HILOSTRUCT& record = *m_pRecord;
    record.nKind = m_pSettings->grtp;
    record.nBars = m_nBars;
    Layout(rect);
    record.crColor1 = GetColor(1);
    // With a single series the second colour keeps whatever the record already held.
    if (m_pSize->nCols >= 2)
        record.crColor2 = GetColor(2);

    const int faults = FindMaxAndMin(&record.fMax, &record.fMin, &record.fDepthRange) & kAllFaults;
    if (faults) {
        // Shown once for the data the engine holds: repaints and previews of it stay quiet.
        if (!m_bDataFaultShown) {
            m_bDataFaultShown = 1;
            HiLoErrors(faults);
        }
        FreeRows();
        return;
    }

    // Every polygon and box edge is outlined in black.
    const gdi::GdiObject<HPEN> outline(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    {
        // The scope ends before ReleaseObjects and HiLoDeleteFonts run, because GDI does not
        // delete a pen, brush or font properly while it is selected into a DC.
        const gdi::ScopedSaveDC saved(hdc);
        HiLoSetTheFonts(hdc, rect);
        SelectObject(hdc, outline.Get());
        DrawPrepared(hdc, rect);
    } // the caller's objects selected again before ours are deleted
    ReleaseObjects();
    HiLoDeleteFonts();
    FreeRows();
}

// Needs filled rows, the layout and a fault-free range in the record.
void HiLoChart::DrawPrepared(HDC hdc, RECT rect)
{
    HILOSTRUCT& record = *m_pRecord;
    MakeObjects();
    // Sines and cosines are worked out once here, as TransformPoint uses them for each point it
    // projects.
    m_fSinTurn = std::sin(record.fTurn);
    m_fCosTurn = std::cos(record.fTurn);
    m_fSinTilt = std::sin(record.fTilt);
    m_fCosTilt = std::cos(record.fTilt);
    record.nCentreX = rect.left + gdi::Width(rect) / 2;
    record.nCentreY = rect.top + gdi::Height(rect) / 2;
    // Depths shown only where some bar has one; all 0 would make every depth a division by 0.
    m_showDepth = record.bShowDepth != 0 && record.fDepthRange > 0;
    // DepthOf then returns this same range for every bar, so all of them stand at one depth.
    if (!m_showDepth)
        record.fDepthRange = kDepthRangeHidden;

    const float height = static_cast<float>(gdi::Height(rect));
    const float boxRise = std::abs(std::trunc(record.fDepthLength * m_fSinTilt));
    // The values fill 70% of the height left after the box's rise. The divisor is above 0 because
    // the check has ensured High is not below Low and FindMaxAndMin adds 0.5 to the maximum: if
    // every value is 5, the range is 5 to 5.5.
    m_fScaleY = (height - boxRise) * 0.7f / (record.fMax - record.fMin);
    // The floor is shifted by the full rise, which TransformPoint takes back at the far end of the
    // depth in the oblique view.
    m_fBaseY = height * 0.15f + record.fDepthLength * m_fSinTilt;
    m_fPlotHeight = height;
    m_fDepthScale = record.fDepthLength / record.fDepthRange;

    // Later calls paint over earlier ones: the grid lies behind the bars, its second part and the
    // labels over them.
    DrawGrid(hdc);
    DrawBars(hdc);
    DrawGridPart2(hdc);
    DrawGridLables(hdc);
}

// Turns the block from one run per bar into four rows of one number per bar: High, Low, Close and
// depth. With 4 categories, values[4] is bar 1's High and lands in m_pRows[0][1].
void HiLoChart::FillRows()
{
    const size_t bars = static_cast<size_t>(m_nBars);
    // Zeros stay in place if the block is too narrow or cannot be locked. They pass the data
    // check, giving a range of 0 to 0.5 and hidden depths.
    m_rows.assign(4 * bars, 0.0);
    for (size_t k = 0; k < 4; ++k)
        m_pRows[k] = m_rows.data() + k * bars;
    const int categories = m_pSize->nRows;
    // Four numbers are read for each bar, so a narrower block would be read past a bar's own
    // values.
    if (categories < 4)
        return;
    kernel::GlobalLockGuard lock(m_pSize->hValues);
    if (!lock)
        return;
    const double* values = lock.As<double>();
    for (size_t i = 0; i < bars; ++i)
        for (size_t k = 0; k < 4; ++k)
            m_pRows[k][i] = values[i * static_cast<size_t>(categories) + k];
}

void HiLoChart::FreeRows()
{
    m_rows.clear();
    // Cleared along with the storage so that no pointer into it is left; DepthOf tests its row for
    // null.
    std::fill(std::begin(m_pRows), std::end(m_pRows), nullptr);
}

// For a width of 700, a height of 400 and 7 bars, f is 0.05, the step 70 * 0.95 = 66.5, the margin
// 35, the half width 5 and the tick length 11.
void HiLoChart::Layout(RECT rect)
{
    HILOSTRUCT& record = *m_pRecord;
    const CHARTSETTINGS& settings = *m_pSettings;
    const int width = gdi::Width(rect);
    const int height = gdi::Height(rect);
    // The division is between integers, so the margin grows in steps: none up to 6 bars, 5% from
    // 7, and 15% from 21 on.
    const float f = std::min(static_cast<float>(m_nBars / 7) * 0.05f, 0.15f);
    record.fBarStep = static_cast<float>(width / (m_nBars + 3)) * (1 - f);
    m_fMargin = static_cast<float>(width) * f;
    // At least 2, so that bars stay visible when many of them share a narrow rectangle.
    record.nHalfWidth = std::max(static_cast<int>(record.fBarStep / 12), 2);
    record.nTickLength = static_cast<int>(record.fBarStep / 6);
    record.nTickHalf = std::max(height / 90, 2);
    // Settings run around 50: shfx 50 is no turn, 0 gives 0.78 and 100 gives -0.78 radians, about
    // 45 degrees. The tilt below has the opposite sign.
    record.fTurn = (static_cast<float>(settings.shfx) / 50 - 1) * -0.78f;
    record.fTilt = (static_cast<float>(settings.shfy) / 50 - 1) * 0.78f;
    record.fDepthLength = static_cast<float>(height / 10) * static_cast<float>(settings.bwdt) / 100;
    record.nCentreX = rect.left + width / 2;
    record.nCentreY = rect.top + height / 2;
    std::memset(record.szFace, 0, sizeof record.szFace);
    // strncpy adds no terminator when the name fills its count; the cleared last byte supplies it.
    std::strncpy(record.szFace, jvchart::g_module.String(IDS_CHART_DEFAULT_FACE), sizeof record.szFace - 1);
    record.nLabelX = settings.serf;
    record.nLabelY = settings.vy1f;
    record.nLabelZ = settings.vy2f;
    record.nGridX = settings.tgrx;
    record.nGridY = settings.tgrk;
    record.nGridZ = settings.tgy2;
}

// Three shades give a bar its relief: the face in its own colour, the side 40 darker and the top
// 80 darker.
void HiLoChart::MakeObjects()
{
    const HILOSTRUCT& record = *m_pRecord;
    m_penBar1.Reset(CreatePen(PS_INSIDEFRAME, 2, record.crColor1));
    m_brFace1 = SolidBrush(record.crColor1);
    m_brSide1 = SolidBrush(Darker(record.crColor1));
    m_brTop1 = SolidBrush(Darker(Darker(record.crColor1)));
    m_penBar2.Reset(CreatePen(PS_INSIDEFRAME, 1, record.crColor2));
    m_brFace2 = SolidBrush(record.crColor2);
    m_brSide2 = SolidBrush(Darker(record.crColor2));
    m_brTop2 = SolidBrush(Darker(Darker(record.crColor2)));
    const COLORREF background = m_pSettings->crBackground;
    // A high byte other than 0 leaves both brushes empty, which BrushOrHollow turns into the
    // hollow stock brush.
    if ((background >> 24) == 0) {
        m_brBack = SolidBrush(background);
        m_brFloor = SolidBrush(KU_ColorShade(background, 50));
    }
    // The high byte is masked off here, so there is a shadow brush even for a transparent
    // background.
    m_brShadow = SolidBrush(KU_ColorShade(background & 0xFFFFFF, 66));
}

// The emptied handles matter to the next drawing too: MakeObjects does not touch m_brBack and
// m_brFloor for a transparent background, and an old brush left there would fill it.
void HiLoChart::ReleaseObjects()
{
    for (auto* brush : { &m_brFace1, &m_brSide1, &m_brTop1, &m_brFace2, &m_brSide2, &m_brTop2, &m_brBack,
             &m_brFloor, &m_brShadow })
        brush->Reset();
    m_penBar1.Reset();
    m_penBar2.Reset();
}

// The sign of the turn picks the drawing order, left to right or right to left, so that
// overlapping bars cover each other the right way round.
void HiLoChart::DrawBars(HDC hdc)
{
    const HILOSTRUCT& record = *m_pRecord;
    const bool frontal = record.fTilt == 0 && record.fTurn == 0;
    const int step = jvchart::HiLoCoordinate(record.fBarStep);
    auto draw = [&](int x, int i, bool ribbonFirst) {
        if (frontal && record.bFlat) {
            DrawBarSimple(hdc, x, i);
            return;
        }
        const bool ribbon = record.nKind == 3;
        // Going left to right the ribbon is laid under its bar, going right to left over it.
        if (ribbon && ribbonFirst)
            DrawBarLine(hdc, x, i);
        DrawBar(hdc, x, i);
        if (ribbon && !ribbonFirst)
            DrawBarLine(hdc, x, i);
    };
    if (record.fTurn >= 0) {
        // The first bar stands two steps in from the margin, as the loop adds a step before it
        // draws.
        int x = jvchart::HiLoCoordinate(record.fBarStep + m_fMargin);
        for (int i = 0; i < m_nBars; ++i) {
            x += step;
            draw(x, i, true);
        }
        return;
    }
    int x = jvchart::HiLoCoordinate(static_cast<float>(m_nBars + 2) * record.fBarStep + m_fMargin);
    for (int i = m_nBars - 1; i >= 0; --i) {
        x -= step;
        draw(x, i, false);
    }
}

float HiLoChart::DepthOf(int index) const
{
    // A hidden depth or an index outside the bars gives the whole range instead.
    if (m_showDepth && m_pRows[3] && index >= 0 && index < m_nBars)
        return std::trunc(static_cast<float>(m_pRows[3][index]));
    return std::trunc(m_pRecord->fDepthRange);
}

// Device y grows downwards, hence the subtraction from the height. With a height of 400 and no
// tilt, the minimum lands at 340 and the maximum at 60.
int HiLoChart::GtoLY(float value) const
{
    const HILOSTRUCT& record = *m_pRecord;
    return jvchart::HiLoCoordinate(m_fPlotHeight - ((value - record.fMin) * m_fScaleY + m_fBaseY));
}

// Seen head-on, z is ignored. Otherwise bFullRotation chooses between a plain oblique shift by
// depth and a rotation about the rectangle's centre.
POINT HiLoChart::TransformPoint(float x, float y, float z) const
{
    const HILOSTRUCT& record = *m_pRecord;
    if (record.fTilt != 0 || record.fTurn != 0) {
        if (!record.bFullRotation) {
            const float depth = z * m_fDepthScale;
            x -= depth * m_fSinTurn;
            y += depth * m_fSinTilt;
        } else {
            const float centreX = static_cast<float>(record.nCentreX);
            const float centreY = static_cast<float>(record.nCentreY);
            // The incoming x and y count from the rectangle's corner while the centre is in device
            // coordinates, so the corner is added before the centre is taken off.
            x += static_cast<float>(m_rcDraw.left) - centreX;
            y += static_cast<float>(m_rcDraw.top) - centreY;
            z = (z - record.fDepthRange / 2) * 3 * m_fDepthScale;
            const float x1 = x * m_fCosTurn - z * m_fSinTurn;
            const float z1 = x1 * m_fSinTurn + z * m_fCosTurn;
            const float y1 = y * m_fCosTilt + z1 * m_fSinTilt;
            const float y2 = (z1 * 0.00005f + 1) * y1; // a slight perspective on y only
            x = x1 + centreX - static_cast<float>(m_rcDraw.left);
            y = y2 + centreY - static_cast<float>(m_rcDraw.top);
        }
    }
    // The origin is added after the conversion: 1.0e9 plus a side of at most 2^28 still fits.
    return { jvchart::HiLoCoordinate(x) + m_rcDraw.left, jvchart::HiLoCoordinate(y) + m_rcDraw.top };
}

// Returns the fault bits, 0 for good data, and the ranges through the pointers. The rows must be
// filled for at least one bar.
int HiLoChart::FindMaxAndMin(float* max, float* min, float* depth)
{
    int bits = 0;
    // Stops at the first bad number, which is enough to refuse the data.
    for (int k = 0; k < 4 && !bits; ++k)
        for (int i = 0; i < m_nBars; ++i) {
            const double v = m_pRows[k][i];
            if (!(v >= 0 && v <= kLargestHiLoValue)) { // NaN too
                bits |= kValueOutOfRange;
                break;
            }
        }
    double* high = m_pRows[0];
    double* low = m_pRows[1];
    const double* close = m_pRows[2];
    const double* depths = m_pRows[3];
    double maxHigh = 0, minLow = 0, maxDepth = 0;
    for (int i = 0; i < m_nBars; ++i) {
        if (high[i] < low[i])
            bits |= kHighBelowLow;
        if (close[i] > high[i] || close[i] < low[i])
            bits |= kCloseOutside;
        if (i == 0) {
            // A negative number has already failed the range test above, so HiLoErrors shows both
            // messages for it.
            if (low[0] < 0)
                bits |= kNegativeValue;
            maxHigh = high[0];
            minLow = low[0];
            maxDepth = depths[0];
            continue;
        }
        if (high[i] < 0) {
            bits |= kNegativeValue;
            // Changes only the working copy, not the shared values.
            high[i] = 0;
        } else {
            maxHigh = std::max(maxHigh, high[i]);
        }
        if (low[i] < 0) {
            bits |= kNegativeValue;
            low[i] = 0;
        } else {
            minLow = std::min(minLow, low[i]);
        }
        maxDepth = std::max(maxDepth, depths[i]);
    }
    *max = static_cast<float>(maxHigh + 0.5);
    *min = static_cast<float>(minLow);
    *depth = static_cast<float>(maxDepth);
    return bits;
}

// Shows one box for each set bit in the table's order, so several faults mean several boxes.
// Returns 0 if it showed one and 1 if there was nothing to show.
int HiLoChart::HiLoErrors(int bits)
{
    constexpr struct {
        int bit;
        UINT text;
    } kMessages[] = {
        { kValueOutOfRange, IDS_HILO_OUT_OF_RANGE },
        { kNegativeValue, IDS_HILO_NEGATIVE_VALUE },
        { kHighBelowLow, IDS_HILO_HIGH_BELOW_LOW },
        { kCloseOutside, IDS_HILO_CLOSE_OUTSIDE },
    };
    int shown = 0;
    for (const auto& message : kMessages) {
        if (!(bits & message.bit))
            continue;
        AfxMessageBox(jvchart::g_module.String(message.text), MB_OK);
        ++shown;
    }
    return shown ? 0 : 1;
}

void HiLoChart::HiLoSetTheFonts(HDC hdc, RECT rect)
{
    HiLoSetFont(hdc, rect, 1, m_pRecord->nLabelX);
    HiLoSetFont(hdc, rect, 2, m_pRecord->nLabelY);
    HiLoSetFont(hdc, rect, 3, m_pRecord->nLabelZ);
}

// Slot which - 1 keeps the font alive while it is selected; a size code without a height leaves
// the slot empty.
void HiLoChart::HiLoSetFont(HDC hdc, RECT rect, int which, int size)
{
    if (which < 1 || which > 3)
        return;
    const float h = static_cast<float>(gdi::Height(rect));
    int height = 0;
    // For a height of 400 the three sizes come to 12, 19 and 28 after truncation.
    switch (jvchart::LabelSizeCode(size)) {
    case 1:
        height = jvchart::HiLoCoordinate(std::max(h * 0.032f, 1.0f));
        break;
    case 2:
        height = jvchart::HiLoCoordinate(std::max(h * 0.048f, 2.0f));
        break;
    case 3:
        height = jvchart::HiLoCoordinate(std::max(h * 0.072f, 4.0f));
        break;
    default:
        break;
    }
    if (height && which == 3) {
        // Depth labels shrink with the depth setting, to a tenth at the least: 28 at a setting of
        // 50 becomes 14. The result is kept at 1 or more, because 0 would mean no font below.
        const float scale = std::max(static_cast<float>(m_pSettings->bwdt) / 100, 0.1f);
        height = std::max(jvchart::HiLoCoordinate(static_cast<float>(height) * scale), 1);
    }
    gdi::GdiObject<HFONT>& slot = m_fonts[which - 1];
    gdi::GdiObject<HFONT> font;
    if (height)
        font.Reset(KU_CreateFont(m_pRecord->szFace, 0, 0, std::min(height, jvchart::kMaxHiLoFontHeight), 0));
    if (font)
        SelectObject(hdc, font.Get());
    else if (slot)
        SelectObject(hdc, GetStockObject(SYSTEM_FONT)); // the old font is deleted below
    // Comes after the selection above, since this assignment deletes the slot's old font, which
    // must no longer be selected.
    slot = std::move(font);
}

// To be called once the DC has its own font back. The record's handles are zeroed too, so none of
// them outlives its font.
void HiLoChart::HiLoDeleteFonts()
{
    for (gdi::GdiObject<HFONT>& font : m_fonts)
        font.Reset();
    m_pRecord->hFontX = m_pRecord->hFontY = m_pRecord->hFontZ = 0;
}
