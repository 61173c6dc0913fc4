// The sample page's figures: a chart drawn by the chart object and a picture recorded as a
// metafile and replayed through an envelope.
#include "SampleFigures.h"

#include <classlib/Dc.h>
#include <jvchart/Chart.h>
#include <metagfx32/Metafiles.h>
#include <pravane/gdi/Rects.h>
#include <pravane/kernel/Guards.h>

namespace host {

namespace {

struct DeleteMetafile {
    void operator()(HMETAFILE metafile) const noexcept { DeleteMetaFile(metafile); }
};
using Metafile = kernel::UniqueHandle<HMETAFILE, DeleteMetafile>;

constexpr int kLegendHeight = 28;
constexpr int kLegendWidth = 240;
// The import's longest steps (about 40 pixels here): the edges still bend, and shorter steps
// would show each cut's rounding to whole units as a ragged outline at this size.
constexpr int kImportQuality = 40;

} // namespace

DShapeSpline ArchEnvelope()
{
    POINT arch[12] = { { 0, 300 }, { 330, 0 }, { 670, 0 }, { 1000, 300 }, { 1000, 530 }, { 1000, 770 },
        { 1000, 1000 }, { 670, 700 }, { 330, 700 }, { 0, 1000 }, { 0, 770 }, { 0, 530 } };
    return DShapeSpline(arch);
}

void DrawSampleChart(HDC hdc, const RECT& rc)
{
    DChart chart;
    chart.m_Data.grtp = jvchart::k3DBar;
    chart.m_Data.b3dt = static_cast<int>(jvchart::BarSolid::Bar);
    chart.UpdateChartData();
    CDC* dc = CDC::FromHandle(hdc);
    chart.DrawG(dc, CRect(rc.left, rc.top, rc.right, rc.bottom - kLegendHeight));
    const int legendLeft = (rc.left + rc.right - kLegendWidth) / 2;
    chart.DrawL(dc, CRect(legendLeft, rc.bottom - kLegendHeight, legendLeft + kLegendWidth, rc.bottom), 1);
}

void DrawThroughArch(HDC hdc, const RECT& rc, SIZE window, void (*draw)(HDC hdc, RECT rc))
{
    const HDC recorder = CreateMetaFileA(nullptr);
    if (!recorder)
        return;
    SetWindowOrgEx(recorder, 0, 0, nullptr);
    SetWindowExtEx(recorder, window.cx, window.cy, nullptr);
    SetBkMode(recorder, TRANSPARENT);
    draw(recorder, RECT { 0, 0, window.cx, window.cy });
    const Metafile recorded(CloseMetaFile(recorder));
    // The replay bends the points of lines and polygons; boxes and ellipses only move with the
    // envelope, so the picture is imported first, its shapes becoming polygons.
    SIZE target { gdi::Width(rc), gdi::Height(rc) };
    const Metafile polygons(ImportWMF(recorded.Get(), &target, nullptr, kImportQuality));
    if (!polygons)
        return;
    DShapeSpline arch = ArchEnvelope();
    DrawMetafile(hdc, polygons.Get(), rc.left, rc.top, target.cx, target.cy, &arch, 0, FALSE, nullptr);
}

} // namespace host
