// Drawing steps shared by the chart's drawing entry and its output and preview paths.
#pragma once

#include <jvchart/PieRecords.h>

#include <win32/WinTypes.h>

class PieChart;

namespace jvchart {

class PieCanvas;

// How each pie's window is framed: not at all (metafiles), in the screen's frame colour, or in
// black (output).
enum class WindowFrame { None, Screen, Output };

// The rectangle in device pixels, the context left in the identity mapping.
RECT ToDevicePixels(HDC hdc, const RECT& rect);
// The frame a metafile drawing lays out in: the rectangle's shape with its longer side 600;
// false for an empty rectangle.
bool MetafileFrame(const RECT& rect, RECT& frame);
// One pie through the canvas, whose pie window is set: its texts laid out, the focus rectangle
// (not for output), its title and its sectors back to front.
void DrawOnePie(PieChart& engine, const PieCanvas& canvas, PIESTRUCT& pie);
// Applies a pending subtype change, builds the list again over the canvas's frame and draws
// every pie, framed as asked, then the connectors of the linked subtypes.
void DrawPies(PieChart& engine, PieCanvas& canvas, WindowFrame windowFrame);
// Draws every pie of the list in the window it has (frame units), then the connectors.
void DrawLaidOutPies(PieChart& engine, PieCanvas& canvas, WindowFrame windowFrame);

} // namespace jvchart
