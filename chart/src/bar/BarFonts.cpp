// The fonts of a bar chart's category and value labels.
#include "BarFonts.h"

#include "BarLayoutRects.h"
#include "base/LibraryModule.h"
#include "ChartIds.h"

#include <jv32/Services.h>
#include <jvchart/ChartHelpers.h>
#include <windows.h>

#include <pravane/gdi/Rects.h>

#include <algorithm>
#include <cmath>

namespace jvchart {

namespace {

// Font sizes per mille of the rectangle by label size code (None, Small, Medium, Large).
constexpr int kCategoryPerMille[] = { 40, 40, 60, 80 };
// The 1 is a marker, not a proportion: B_GetSeriaFont turns it into a font of height 1, whatever
// the size of the chart.
constexpr int kCategoryPerMilleInMetafile[] = { 1, 40, 60, 80 };
constexpr int kValuePerMille[] = { 40, 40, 60, 80 };
constexpr int kValuePerMilleInMetafile[] = { 40, 20, 40, 80 };

} // namespace

// The memory context is made for a metafile only. In other cases it stays empty and Get returns
// the target.
MeasuringDC::MeasuringDC(const BarFrame& frame)
    : m_target(frame.Dc())
{
    if (frame.Metafile())
        m_memory.Reset(CreateCompatibleDC(nullptr));
}

int LineHeightOf(HDC hdc)
{
    // Zeroed first, so a failed query gives a height of 0 instead of a random one.
    TEXTMETRICA tm {};
    GetTextMetricsA(hdc, &tm);
    return tm.tmHeight + tm.tmExternalLeading;
}

int TextHeightOf(HDC hdc)
{
    TEXTMETRICA tm {};
    GetTextMetricsA(hdc, &tm);
    return tm.tmHeight;
}

int CharWidthOf(HDC hdc)
{
    // Despite its name, TMPF_FIXED_PITCH is 1 for a variable pitch. An average width of 8 then
    // gives (1 + 2) * 8 / 2 = 12, and a fixed pitch gives (0 + 2) * 8 / 2 = 8.
    TEXTMETRICA tm {};
    GetTextMetricsA(hdc, &tm);
    // The pitch bit is set for a variable pitch.
    return ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) + 2) * tm.tmAveCharWidth / 2;
}

int TextWidth(HDC hdc, const std::string& text)
{
    // Stays 0 if the text cannot be measured.
    SIZE extent {};
    GetTextExtentPoint32A(hdc, text.c_str(), static_cast<int>(text.size()), &extent);
    return extent.cx;
}

// A positive height asks GDI for a cell height, which includes the internal leading. The caller
// owns the font.
gdi::GdiObject<HFONT> CategoryFontOfHeight(int height)
{
    const std::string face = ChartFaceName();
    return gdi::GdiObject<HFONT>(CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
        static_cast<DWORD>(GetDefaultCharset()), 0, 0, 0, 0, face.c_str()));
}

std::string ChartFaceName()
{
    return jvchart::g_module.Text(IDS_CHART_DEFAULT_FACE);
}

// Takes a share of the smaller side and then enlarges it by a factor for the kind of chart. The
// measuring context serves only to read the pixel aspect; nothing is selected into it.
gdi::GdiObject<HFONT> B_GetSeriaFont(const BarFrame& frame, HDC measure, RECT rc)
{
    int w = gdi::Width(rc);
    int h = gdi::Height(rc);
    if (!frame.Metafile()) {
        // Square the rectangle in device pixels.
        const int ax = GetDeviceCaps(measure, ASPECTX);
        const int ay = GetDeviceCaps(measure, ASPECTY);
        if (ax > ay)
            w = MulDiv(w, ay, ax);
        else if (ay > ax)
            h = MulDiv(h, ax, ay);
    }
    // The size code is limited to 0 to 3, which keeps the lookups below inside the tables.
    const int size = LabelSizeCode(frame.Settings().serf);
    const int perMille = frame.Metafile() ? kCategoryPerMilleInMetafile[size] : kCategoryPerMille[size];
    // A smaller side of 500 at 60 per mille gives 30, which becomes 40 in a plain flat chart, 36
    // in three dimensions and 45 in a multiple chart.
    const int base = MulDiv(std::min(w, h), perMille, 1000);
    int height = base * 4 / 3;
    if (perMille == 1)
        height = 1;
    else if (frame.Is3D())
        height = base * 6 / 5;
    else if (frame.IsMultiple())
        height = static_cast<int>(base * 1.5);
    return CategoryFontOfHeight(height);
}

int B_CalcMaxLabelWidth(const BarFrame& frame, HDC measure, int count)
{
    int widest = 0;
    for (int category = 1; category <= count; ++category)
        widest = std::max(widest, TextWidth(measure, frame.CategoryLabel(category)));
    // Layout2D reverses this reduction with MulDiv(widest, 1000, 950) when it spaces labels, so
    // the two factors have to change together.
    return MulDiv(widest, 950, 1000);
}

int B_CalcMaxLabelLength(const BarFrame& frame, int count)
{
    int longest = 0;
    for (int category = 1; category <= count; ++category)
        longest = std::max(longest, static_cast<int>(frame.CategoryLabel(category).size()));
    // Counted in bytes, which in a multibyte character set can exceed the number of characters.
    return longest;
}

// Starts from the font of B_GetSeriaFont and tries lower ones until the widest label fits. Font,
// line height and width are replaced together, so the result describes the font left selected.
LabelFont B_CreateLabelFont(const BarFrame& frame, HDC measure, RECT rc, int categoryWidth)
{
    LabelFont label;
    label.font = B_GetSeriaFont(frame, measure, rc);
    // Without a font the caller gets the defaults, a line height of 1 and a width of 0.
    if (!label.font)
        return label;
    const int categories = frame.Categories();
    auto take = [&](gdi::GdiObject<HFONT> font) {
        SelectObject(measure, font.Get());
        label.font = std::move(font); // the previous font goes once its successor is selected
        label.lineHeight = LineHeightOf(measure);
        label.widest = B_CalcMaxLabelWidth(frame, measure, categories);
    };
    SelectObject(measure, label.font.Get());
    label.lineHeight = LineHeightOf(measure);
    label.widest = B_CalcMaxLabelWidth(frame, measure, categories);
    // Horizontal charts never shrink the font here; Layout2D thins their labels by line height.
    if (frame.Direction() == BarDirection::Horizontal || label.widest < categoryWidth)
        return label;

    // At least 1, so that the division by longest * 3 / 2 below is defined even when all labels
    // are empty.
    const int longest = std::max(1, B_CalcMaxLabelLength(frame, categories));
    const std::string face = ChartFaceName();
    // Below a legible height the font stays, and the drawing leaves out labels instead.
    for (int height = label.lineHeight; height > 1 && height >= kLegibleLabelHeight; --height) {
        // Each height is first tried with a width of 0, then narrowed if that comes close enough.
        take(gdi::GdiObject<HFONT>(KU_CreateFont(face.c_str(), 0, 0, height, 0)));
        if (label.widest < categoryWidth)
            break;
        // Nearly fitting labels are narrowed instead of made lower.
        if (MulDiv(label.widest, 600, 1000) < categoryWidth) {
            // For a category width of 40 and a longest label of 12 characters this is 38 / 18 = 2.
            // If the narrowed font is still too wide, the loop goes on with the next lower height.
            const int width = MulDiv(categoryWidth, 950, 1000) / (longest * 3 / 2);
            take(gdi::GdiObject<HFONT>(KU_CreateFont(face.c_str(), 0, 0, height, width)));
            if (label.widest < categoryWidth)
                break;
        }
    }
    // The label may still be too wide at this point; Layout2D compares the width again and then
    // skips labels.
    return label;
}

std::string ValueLabelText(double value, double step, double largest, bool percent)
{
    std::string text = ScaleLabelText(value, step, largest);
    if (percent)
        text += '%';
    return text;
}

// Measures the labels the scale will show, so it must build them with the same range and step as
// the drawing.
int CalcMaxValWidth(const BarFrame& frame, HDC measure, const BarValueScale& scale)
{
    double min = scale.min;
    double max = scale.max;
    double step = scale.step;
    if (frame.IsPercent()) {
        if (min > 0)
            min = 100;
        if (max > 0)
            max = 100;
        // A scale from 0 to a positive top is thus measured with 0%, 25%, 50%, 75% and 100%.
        step = 25;
    } else if (frame.Is3D()) {
        // Solids stand on the floor by magnitude, so a scale from -80 to 30 is labelled from 0 to
        // 80.
        max = std::max(std::fabs(min), max);
        min = 0;
    }
    const double largest = std::max(std::fabs(min), std::fabs(max));
    int widest = 0;
    ForEachScaleValue(min, max, step, [&](double value) {
        widest
            = std::max(widest, TextWidth(measure, ValueLabelText(value, step, largest, frame.IsPercent())));
    });
    return widest;
}

// Makes the font at its normal width, measures the scale's labels with it and replaces it once if
// they are too wide.
gdi::GdiObject<HFONT> B_GetValFont(const BarFrame& frame, HDC measure, RECT rc, const BarValueScale& scale)
{
    const int w = gdi::Width(rc);
    const int size = LabelSizeCode(frame.Settings().vy1f);
    const int perMille = frame.Metafile() ? kValuePerMilleInMetafile[size] : kValuePerMille[size];
    const int height = MulDiv(std::min(w, gdi::Height(rc)), perMille, 1000);
    const int width = height * 2 / 3;
    const std::string face = ChartFaceName();
    // Puts back the caller's font on return, so the font handed out is not selected in any context
    // here.
    gdi::ScopedSaveDC saved(measure);
    gdi::GdiObject<HFONT> font(KU_CreateFont(face.c_str(), 0, 0, height, width));
    SelectObject(measure, font.Get());
    const int widest = CalcMaxValWidth(frame, measure, scale);
    const int limit = MulDiv(w, 75, 1000);
    // The width shrinks in proportion, less 1 to allow for rounding: a width of 20 with labels of
    // 100 and a limit of 75 becomes 14.
    if (widest > limit) {
        gdi::GdiObject<HFONT> narrower(
            KU_CreateFont(face.c_str(), 0, 0, height, MulDiv(width, limit, widest) - 1));
        // The narrower font is selected first, as the assignment below releases the wide one and
        // GDI does not delete a selected font.
        SelectObject(measure, narrower.Get());
        font = std::move(narrower);
    }
    return font;
}

} // namespace jvchart
