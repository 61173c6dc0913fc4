// A pie's texts: the title box in chart units, each sector's value and label boxes in pie
// units, and drawing a text in its box with its colours.
#pragma once

#include <jvchart/PieRecords.h>

class PieChart;

namespace jvchart {

class PieCanvas;

enum class TextMode { Label, Value, Title };

// Measures the pie's texts and places their boxes; the canvas holds the pie's window.
void LayOutPieTexts(const PieChart& engine, const PieCanvas& canvas, PIESTRUCT& pie);
void DrawPieTitle(const PieChart& engine, const PieCanvas& canvas, const PIESTRUCT& pie);
// A sector's value or label, drawn when it has a text.
void DrawSectorText(const PieChart& engine, const PieCanvas& canvas, const tagTEXT& text, TextMode mode);

} // namespace jvchart
