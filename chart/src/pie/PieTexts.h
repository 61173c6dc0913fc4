// A pie's texts: the title box in chart units, each sector's value and label boxes in pie
// units, and drawing a text in its box with its colours.
#pragma once

#include <jvchart/PieRecords.h>

#include <pravane/gdi/Guards.h>
#include <win32/WinTypes.h>

#include <map>
#include <string>
#include <tuple>

class PieChart;

namespace jvchart {

class PieCanvas;

enum class TextMode { Label, Value, Title };

// The fonts one drawing of a pie writes its texts in, each made the first time it is asked for:
// a large pie writes thousands of texts in a few fonts.
class PieFonts {
public:
    // The font of the text's face and style at `height`; null when none can be made.
    HFONT Get(const tagTEXT& attributes, int height);

private:
    std::map<std::tuple<std::string, BYTE, BYTE, int>, gdi::GdiObject<HFONT>> m_fonts;
};

// Measures the pie's texts and places their boxes; the canvas holds the pie's window.
void LayOutPieTexts(const PieChart& engine, const PieCanvas& canvas, PIESTRUCT& pie);
void DrawPieTitle(const PieChart& engine, const PieCanvas& canvas, PieFonts& fonts, const PIESTRUCT& pie);
// A sector's value or label, drawn when it has a text.
void DrawSectorText(
    const PieChart& engine, const PieCanvas& canvas, PieFonts& fonts, const tagTEXT& text, TextMode mode);

} // namespace jvchart
