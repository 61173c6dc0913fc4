// The sample page's figures from the chart and metafile libraries, and the arch envelope the page
// bends its pictures through.
#pragma once

#include <envelope/DShapeSpline.h>

#include <windows.h>

namespace host {

// An arch: both long sides bowed upwards, over a square of 1000 units.
DShapeSpline ArchEnvelope();

// The chart object's sample data as a 3D bar chart, with its legend below it, inside `rc`.
void DrawSampleChart(HDC hdc, const RECT& rc);

// Records `draw` over a window of `window` logical units into a metafile, imports it with its
// shapes as polygons and replays that into `rc` warped through the arch envelope.
void DrawThroughArch(HDC hdc, const RECT& rc, SIZE window, void (*draw)(HDC hdc, RECT rc));

} // namespace host
