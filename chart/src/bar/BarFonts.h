// The fonts of a bar chart's category and value labels, sized to the chart and shrunk until the
// labels fit, and the measurements the layout takes from them.
#pragma once

#include "BarFrame.h"
#include "BarScale.h"

#include <pravane/gdi/Guards.h>

#include <string>

namespace jvchart {

// Where a drawing measures text: the target itself, or for a metafile, which cannot measure, a
// memory context compatible with the screen.
class MeasuringDC {
public:
    explicit MeasuringDC(const BarFrame& frame);
    HDC Get() const { return m_memory ? m_memory.Get() : m_target; }

private:
    HDC m_target;
    gdi::GdiObject<HDC> m_memory;
};

// Height plus external leading of the selected font.
int LineHeightOf(HDC hdc);
// Average character width of the selected font, half as wide again for a variable pitch.
int CharWidthOf(HDC hdc);
int TextHeightOf(HDC hdc);
int TextWidth(HDC hdc, const std::string& text);

// The face every chart font is made with.
std::string ChartFaceName();

// A category label font of that height: the chart face in the default character set.
gdi::GdiObject<HFONT> CategoryFontOfHeight(int height);

// The category label font before fitting, sized by `serf` to the smaller side of the rectangle.
gdi::GdiObject<HFONT> B_GetSeriaFont(const BarFrame& frame, HDC measure, RECT rc);

// 95 % of the widest of the first `count` category labels in the selected font.
int B_CalcMaxLabelWidth(const BarFrame& frame, HDC measure, int count);
// The characters of the longest of the first `count` category labels.
int B_CalcMaxLabelLength(const BarFrame& frame, int count);

struct LabelFont {
    gdi::GdiObject<HFONT> font;
    int lineHeight = 1;
    int widest = 0;
};

// The category label font, made smaller until the widest label fits the estimated category
// width of a vertical chart, but not below a legible height; left selected in `measure`.
LabelFont B_CreateLabelFont(const BarFrame& frame, HDC measure, RECT rc, int categoryWidth);

// The text of a value label on a scale of `step` whose largest magnitude is `largest`.
std::string ValueLabelText(double value, double step, double largest, bool percent);

// The value label font, narrowed when the widest label would take more than 7.5 % of the
// rectangle's width; not left selected.
gdi::GdiObject<HFONT> B_GetValFont(const BarFrame& frame, HDC measure, RECT rc, const BarValueScale& scale);
// The widest value label of the scale in the selected font.
int CalcMaxValWidth(const BarFrame& frame, HDC measure, const BarValueScale& scale);

// The values a scale is labelled with, from its minimum in steps (at most 17 of them, so that a
// damaged scale cannot keep a loop going).
template <class Visit>
void ForEachScaleValue(double min, double max, double step, Visit visit)
{
    constexpr int kMaxLabels = 17;
    if (!(step > 0))
        return;
    double value = min;
    for (int i = 0; i < kMaxLabels && value <= max; ++i, value += step)
        visit(value);
}

} // namespace jvchart
