// How the properties dialog comes by its pages: one factory for the six page slots, so that a
// page joins the dialog with one line, and what the dialog asks of the page that paints the
// preview of a pie chart.
#pragma once

#include <classlib/Dc.h>
#include <classlib/Dialog.h>
#include <classlib/Geometry.h>

#include <memory>

class DChartPropDlg;

namespace jvchart {

// The page object of a slot of DChartPropDlg::Page, made but not yet created as a window; null
// for a slot this library has no page for, whose tab then shows an empty area.
std::unique_ptr<CDialog> MakeSheetPage(int nPage, DChartPropDlg* pSheet);

// A page that draws the dialog's preview itself while the working model is a pie chart; the
// dialog has clipped `pDC` to `area`.
class PiePreviewPainter {
public:
    virtual void PaintPreview(CDC* pDC, const CRect& area) = 0;

protected:
    ~PiePreviewPainter() = default;
};

} // namespace jvchart
