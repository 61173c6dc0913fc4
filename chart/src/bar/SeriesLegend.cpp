// The legend the bar and line engines share.
#include "SeriesLegend.h"

#include "BarFonts.h"
#include "BarFrame.h"

#include <jv32/Services.h>
#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace jvchart {

// Draws the legend of a chart: a frame, one colour box per series in two rows, and the series'
// names beside the boxes. The names are copied out of the engine first, then a font is fitted to
// them by trial on the measuring context, and the same names are written with that font. Boxes are
// drawn before the font is looked at, so a legend whose names cannot be fitted still shows its
// colours. Series are numbered from 1, while the vector of names counts from 0.
std::vector<std::string> SeriesNames(const ChartEngine& engine)
{
    std::vector<std::string> names;
    for (int series = 1; series <= engine.m_pSize->nCols; ++series) {
        char text[kLabelSlot] = {};
        engine.GetSeriesLabel(series, text);
        // The length is bounded by the slot, so a label that fills it without a terminator is
        // still read within the array.
        names.push_back(std::string(text, strnlen(text, sizeof text)));
    }
    return names;
}

namespace {

int WidestName(HDC hdc, const std::vector<std::string>& names)
{
    int widest = 0;
    for (const std::string& name : names)
        widest = std::max(widest, TextWidth(hdc, name));
    return widest;
}

// Owns the fitted font, so it must outlive each selection of that font into a context.
struct LegendFont {
    gdi::GdiObject<HFONT> font;
    int shrink = 0; // how many units lower or narrower than its first try
};

// The largest font in which the names fit their room, made lower (or narrower) a unit at a time,
// measured on `measure`. None when even a height or width of 1 unit does not fit, or when no name
// has a width to fit.
std::optional<LegendFont> FitLegendFont(
    HDC measure, const std::vector<std::string>& names, int boxHeight, int room, bool fitByHeight)
{
    size_t longest = 0;
    for (const std::string& name : names)
        longest = std::max(longest, name.size());
    if (!fitByHeight && longest == 0)
        return std::nullopt;
    const std::string face = ChartFaceName();
    // The first width shares the room among the bytes of the longest name: a room of 120 and 12
    // bytes start at 10 units. The early return above keeps a length of 0 from dividing here.
    const int firstWidth = fitByHeight ? 0 : room / static_cast<int>(longest);
    for (int k = 0;; ++k) {
        const int height = fitByHeight ? boxHeight - k : boxHeight;
        const int width = fitByHeight ? 0 : firstWidth - k;
        // Below 1 unit a font would take its default size and could grow again.
        if (height < 1 || (!fitByHeight && width < 1))
            return std::nullopt;
        LegendFont fitted { gdi::GdiObject<HFONT>(CreateFontA(height, width, 0, 0, FW_NORMAL, FALSE, FALSE,
                                FALSE, static_cast<DWORD>(GetDefaultCharset()), 0, 0, 0, 0, face.c_str())),
            k };
        // Declared after the font, so the old font is selected back before a font that was too
        // wide is deleted and the next size is tried.
        gdi::ScopedSelect selected(measure, fitted.font);
        const int widest = WidestName(measure, names);
        // An overhang of up to 2 units is accepted as a fit.
        if (widest <= room + 2)
            return fitted;
    }
}

void DrawLegendBoxes(const ChartEngine& chart, HDC hdc, int x, int top, int width, int height, int series)
{
    const COLORREF color = chart.GetColor(series);
    gdi::GdiObject<HBRUSH> brush(CreateSolidBrush(color));
    // The pen has the fill's colour, so the box shows no outline. Both selections end before the
    // brush and pen are deleted, as they are declared later.
    gdi::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, color));
    gdi::ScopedSelect brushSelected(hdc, brush);
    gdi::ScopedSelect penSelected(hdc, pen);
    Rectangle(hdc, x, top, x + width, top + height);
}

} // namespace

void DrawSeriesLegend(const ChartEngine& engine, HDC hdc, RECT rect, bool fitByHeight)
{
    const int left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
    const WaitCursor wait;
    Rectangle(hdc, left, top, right, bottom);
    const std::vector<std::string> names = SeriesNames(engine);
    // A metafile's context measures no text; the attribute context handed over measures for it.
    const HDC measure = engine.m_hAttribDC ? engine.m_hAttribDC : hdc;
    const int count = static_cast<int>(names.size());
    // An odd count leaves the last place of the lower row empty: 5 series give 3 columns, with
    // series 1 to 3 above and 4 and 5 below.
    const int columns = (count + 1) / 2;
    // Without series there are no columns to divide the width by, and the frame stays empty.
    if (columns > 0) {
        // Two gaps of 7 percent and two boxes of 40 percent take 94 percent of the height, which
        // leaves both rows inside the frame.
        const int gap = gdi::Height(rect) * 7 / 100;
        const int boxHeight = gdi::Height(rect) * 40 / 100;
        const int cellWidth = gdi::Width(rect) / columns;
        const int boxWidth = cellWidth * 15 / 100;
        const int margin = cellWidth * 7 / 100;
        const int room = cellWidth - 3 * margin - boxWidth;
        const auto font = FitLegendFont(measure, names, boxHeight, room, fitByHeight);
        const int y0 = top + gap;
        for (int column = 1; column <= columns; ++column) {
            const int x = left + margin + (column - 1) * cellWidth;
            DrawLegendBoxes(engine, hdc, x, y0, boxWidth, boxHeight, column);
            if (column + columns <= count)
                DrawLegendBoxes(engine, hdc, x, y0 + gap + boxHeight, boxWidth, boxHeight, column + columns);
        }
        if (font) {
            gdi::ScopedSelect selected(hdc, font->font);
            // The names are drawn on one context and may be measured on another, so the font is
            // selected into the second one too, but just when they differ.
            std::optional<gdi::ScopedSelect> measured;
            if (measure != hdc)
                measured.emplace(measure, font->font);
            // Names that measure below 2 units are not written.
            if (WidestName(measure, names) >= 2) {
                // Centres a lowered font beside its box: a box of 40 with a shrink of 10 has a
                // font of 30 and moves down by 20 - 15 = 5. A font fitted by width keeps the full
                // box height and needs no shift.
                const int centring = fitByHeight ? boxHeight / 2 - (boxHeight - font->shrink) / 2 : 0;
                for (int column = 1; column <= columns; ++column) {
                    const int x = left + margin + (column - 1) * cellWidth + boxWidth + gap;
                    const int previousMode = SetBkMode(hdc, TRANSPARENT);
                    SetTextAlign(hdc, TA_LEFT | TA_TOP);
                    const std::string& first = names[column - 1];
                    TextOutA(hdc, x, y0 + centring, first.c_str(), static_cast<int>(first.size()));
                    if (column + columns <= count) {
                        const std::string& second = names[column + columns - 1];
                        TextOutA(hdc, x, y0 + boxHeight + gap + centring, second.c_str(),
                            static_cast<int>(second.size()));
                    }
                    SetBkMode(hdc, previousMode);
                }
            }
        }
    }
}

} // namespace jvchart
